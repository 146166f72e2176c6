// The page over a paused match: continue, play the match again (on the
// same or a new map), back to the custom settings, quit the mission or the
// online match, back to the menu, and the options. Each way out of the
// match asks first; a chosen restart waits until the match manager is idle.
// The pause screen saves the match's level parameters into a map slot.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/MenuPage.h"
#include "game/ui/menus/PauseMenuTarget.h"

namespace pause_item {
inline constexpr std::uint32_t kContinue = 0x8412E54Eu;
inline constexpr std::uint32_t kRestartMap = 0xC15A97D4u;
inline constexpr std::uint32_t kRestartNewMap = 0x90284736u;
inline constexpr std::uint32_t kReturnToCustom = 0x20822A81u;
inline constexpr std::uint32_t kRestartMission = 0x394A959Cu;
inline constexpr std::uint32_t kQuitMission = 0xD60E8966u;
inline constexpr std::uint32_t kExitOnline = 0xD293BDCAu;
inline constexpr std::uint32_t kRestartTutorial = 0xC51949FCu;
inline constexpr std::uint32_t kReturnToMenu = 0x65431145u;
inline constexpr std::uint32_t kOptions = 0x93062A05u;
// Added when the match is about to be played again: the pause screen then
// plays its outro.
inline constexpr std::uint32_t kRestartFlag = 0x62899AB2u;
}  // namespace pause_item

class InGamePausePage_c : public MenuPage_c, public PauseMenuTarget_c {
 public:
  static constexpr std::uint32_t kPageHash = 0x3925BF61u;

  explicit InGamePausePage_c(PageManager_c* owner) : MenuPage_c(owner) {}

  void OnEnter() override;
  void OnLeave() override;
  void Update() override;
  void OnBack() override { Continue(); }
  void OnFileReceived(const char* fileName) override;
  // The current match's level parameters under the name in the map slot.
  bool SaveMapSettings(int slot, const std::string& name) override;

  bool IsRestartPending() const { return m_restartPending; }
  bool IsNewMapPending() const { return m_newMapPending || m_newMapKeepSettings; }

 private:
  void AddItems(std::int32_t matchType);
  void AddAction(std::uint32_t id, const char* label, void (InGamePausePage_c::*action)());
  void Ask(std::uint32_t title, void (InGamePausePage_c::*answer)(bool, std::int32_t, int));
  void Continue();
  void AskRestart();
  void AskNewMap();
  void ReturnToCustom();
  void AskQuitMission();
  void AskExitOnline();
  void AskRestartTutorial();
  void AskReturnToMenu();
  void Options();
  void OnRestartAnswer(bool cancelled, std::int32_t result, int unused);
  void OnNewMapAnswer(bool cancelled, std::int32_t result, int unused);
  void OnRestartTutorialAnswer(bool cancelled, std::int32_t result, int unused);
  void OnQuitMissionAnswer(bool cancelled, std::int32_t result, int unused);
  void OnReturnToMenuAnswer(bool cancelled, std::int32_t result, int unused);
  void OnExitOnlineAnswer(bool cancelled, std::int32_t result, int unused);
  void PlayAgain();
  void PlayOnNewMap();

  bool m_restartPending = false;
  bool m_newMapPending = false;
  bool m_newMapKeepSettings = false;
  std::int32_t m_tutorialNumber = 0;
};

void registerInGamePausePage(PageManager_c& frontEnd);
