// The online create pages: a custom match, or an arena match on an entry of
// the special skirmish list. The settings and the map are edited on the
// skirmish sub-pages, which hand them back. Launching asks first, then
// after a 15-update countdown generates the level and submits the game to
// the game server; the server's "MTCreated" names the game, whose first
// turn file is downloaded, stored and opened on the in-simulation page. A
// game not delivered within 25 s is given up with a message.
#pragma once

#include <cstdint>
#include <memory>

#include "game/match/MatchSettings.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/MatchSettingsHolder.h"

class FrontEndManager_c;
class MatchLoadingScreen;

namespace custom_match_box {
inline constexpr std::uint32_t kLaunchTitle = 0x626A5BA0u;
inline constexpr std::uint32_t kSpecialLaunchTitle = 0x2B35961Au;
inline constexpr std::uint32_t kLaunchMessage = 0x521EC86Fu;
inline constexpr std::uint32_t kLaunchAnswer = 0xF4514DC4u;
inline constexpr std::uint32_t kCancelAnswer = 0xA59469CFu;          // "STR_CANCEL"
inline constexpr std::uint32_t kRetryAnswer = 0xFA6A92C9u;           // "STR_MP_QUICK_RETRY"
inline constexpr std::uint32_t kQuickCancelAnswer = 0xA2696A57u;     // "STR_MP_QUICK_CANCEL"
inline constexpr std::uint32_t kErrorTitle = 0x938DC031u;            // "STR_ERROR"
}  // namespace custom_match_box

class CustomMatchPage_c : public MenuPage_c, public MatchSettingsHolder_c {
 public:
  static constexpr std::int32_t kLaunchCountdown = 15;
  static constexpr std::uint32_t kCreateLimitMs = 25000;

  CustomMatchPage_c(FrontEndManager_c* owner, bool special);
  ~CustomMatchPage_c() override;

  void OnEnter() override;
  void OnLeave() override;
  void Update() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;

  MatchSettings& GetSettings() override { return m_settings; }
  bool IsMultiplayer() const override { return true; }
  std::int32_t GetSpecialIndex() const override { return m_specialIndex; }

  void AskLaunch();
  void OnLaunchAnswer(bool cancelled, std::int32_t answer, int);

  bool IsBusy() const { return m_busy; }
  std::int32_t GetLaunchCountdown() const { return m_launchCountdown; }
  std::int32_t GetCreatedGameId() const { return m_createdGameId; }
  bool IsLoadingScreenShown() const { return m_loadingScreen != nullptr; }

 private:
  void GotoSubPage(std::uint32_t page);
  void Submit();
  void SubmitCustom();
  void SubmitSpecial();
  void OnFailureAnswer(bool cancelled, std::int32_t answer, int);
  void OnTooManyGamesAnswer(bool, std::int32_t, int);
  void OnTimeoutAnswer(bool, std::int32_t, int) {}
  void QueueBox(std::uint32_t title, std::uint32_t message,
                void (CustomMatchPage_c::*answer)(bool, std::int32_t, int),
                std::initializer_list<std::uint32_t> buttons);
  // The opponent the server is asked for: a chosen player's key, or "Open".
  std::string OpponentText() const;

  FrontEndManager_c* m_frontEnd;
  bool m_special;
  std::int32_t m_specialIndex = 0;
  MatchSettings m_settings;
  std::int32_t m_createdGameId = -1;
  bool m_busy = false;
  std::int32_t m_launchCountdown = 0;
  std::uint32_t m_submitTime = 0;
  bool m_launchDialogOpen = false;
  std::unique_ptr<MatchLoadingScreen> m_loadingScreen;
};

void registerCustomMatchPages(FrontEndManager_c& frontEnd);
