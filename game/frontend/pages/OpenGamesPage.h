// The open-games page: the games other players have opened on the game
// server and wait for an opponent in, fetched in ranges as the lobby screen
// scrolls, filtered by game type, dark mode, friends and turn limit. A game
// is accepted after a short countdown ("AcceptMT" on the 30th update); its
// first turn file makes it one of the player's games, and the server's
// "MTJoinOpenGame" opens it. An accept not answered in 15 s fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/frontend/pages/PagedListCache.h"
#include "game/match/MatchGameOptions.h"
#include "game/online/MPGameRecord.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/OpenGamesTarget.h"

class FrontEndManager_c;
class OpenGamesPage_c;

namespace open_games_item {
inline constexpr std::uint32_t kGameTypeDown = 0x36491DF0u;  // "GameType-"
inline constexpr std::uint32_t kGameTypeUp = 0x36491DF6u;    // "GameType+"
inline constexpr std::uint32_t kFriendsOnly = 0x8FEF90B6u;   // "FriendsOnly"
inline constexpr std::uint32_t kDarkModeDown = 0xB5FD4F25u;
inline constexpr std::uint32_t kDarkModeUp = 0x0108FE29u;
inline constexpr std::uint32_t kFriendsOnlyDown = 0x4C20CEAFu;  // "FriendsOnly-"
inline constexpr std::uint32_t kFriendsOnlyUp = 0x4C20CEA9u;    // "FriendsOnly+"
inline constexpr std::uint32_t kTurnLimit = 0x659FD0A5u;        // "TurnLimit"
}  // namespace open_games_item

namespace open_games_text {
// The filters' texts, as the game options set them.
inline constexpr std::uint32_t kGameMode = 0x5B2DA7B6u;      // "GAMEMODE"
inline constexpr std::uint32_t kFriendsMode = 0x067F8FD1u;   // "FRIENDSMODE"
inline constexpr std::uint32_t kDarkMode = 0x856FD500u;      // "DARKMODE"
inline constexpr std::uint32_t kAcceptFailed = 0x476D72AAu;  // "ACCEPTFAILED"
inline constexpr std::uint32_t kLoadError = 0xCE2BC6FAu;
}  // namespace open_games_text

// The rows the lobby screen asked for: [first, last) of a list of bound
// rows so far.
struct OpenGamesRows_s {
  std::int32_t first;
  std::int32_t last;
  std::int32_t bound;
  const std::vector<MPGameRecord>* records;
};

// The open games' rows, asked of the server with the page's filters.
class OpenGamesList_c : public PagedListCache<MPGameRecord> {
 public:
  explicit OpenGamesList_c(OpenGamesPage_c* owner)
      : PagedListCache(1000, 100, 20), m_owner(owner) {}

 protected:
  void RequestRange(std::int32_t first, std::int32_t last) override;
  void DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                   const std::vector<MPGameRecord>& records) override;

 private:
  OpenGamesPage_c* m_owner;
};

class OpenGamesPage_c : public MenuPage_c, public OpenGamesTarget_c {
 public:
  using RowSink_t = std::function<void(const OpenGamesRows_s&)>;
  using HideMessage_t = std::function<void(std::int32_t)>;

  static constexpr std::int32_t kAcceptCountdown = 30;
  static constexpr std::uint32_t kAcceptLimitMs = 15000;

  explicit OpenGamesPage_c(FrontEndManager_c* owner);
  ~OpenGamesPage_c() override;

  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;
  void OnPopupClosed(bool cancelled, std::int32_t result) override;

  // What the lobby screen calls.
  void SetRowSink(RowSink_t sink) { m_rowSink = std::move(sink); }
  void SetHideMessage(HideMessage_t hide) { m_hideMessage = std::move(hide); }
  void SetRowsCallback(RowsCallback_t callback) override;
  void SetHideMessageCallback(HideMessageCallback_t callback) override;
  void RequestRows(std::int32_t first, std::int32_t last) override;
  void AcceptGame(std::int32_t gameId) override;
  void ShowGameDetails(std::int32_t gameId) override;
  void CancelAccept() override;
  void ClearList() override { m_list.ClearList(); }
  std::int32_t GetLocalRank() const override;

  // The filter items' callbacks.
  void StepGameType(double value);
  void StepDarkMode(double value);
  void ToggleFriendsOnly();
  void SetTurnLimit();

  const OpenGamesList_c& GetList() const { return m_list; }
  const MatchGameOptions& GetOptions() const override { return m_options; }
  bool IsAnyGameType() const override { return m_anyGameType; }
  bool IsAnyDarkMode() const override { return m_anyDarkMode; }
  std::int32_t GetTurnLimit() const { return m_turnLimit; }
  bool IsAcceptPending() const { return m_pendingAccept != nullptr; }

 private:
  friend class OpenGamesList_c;
  struct PendingAccept_s {
    std::uint32_t startTime;
    bool failed;
    MPGameRecord record;
  };

  void SendListRequest(std::int32_t first, std::int32_t last);
  void DeliverRows(const OpenGamesRows_s& rows);
  const MPGameRecord* FindCachedGame(std::int32_t gameId) const;
  void ShowFailure(std::uint32_t title, std::uint32_t message);
  void HideMessage();
  void SetFilterTexts();

  FrontEndManager_c* m_frontEnd;
  std::int32_t m_turnLimit = 0;
  std::int32_t m_maxTurnLimit = 15;
  std::unique_ptr<PendingAccept_s> m_pendingAccept;
  RowSink_t m_rowSink;
  HideMessage_t m_hideMessage;
  std::int32_t m_acceptGameId = 0;
  bool m_acceptCancelled = false;
  // From the accept until its join or its failure: the first turn file
  // may come ahead of the join, which ends the pending accept.
  bool m_joinAwaited = false;
  bool m_refreshNeeded = false;
  OpenGamesList_c m_list;
  std::int32_t m_acceptCountdown = 0;
  bool m_countdownActive = false;
  MatchGameOptions m_options;
  bool m_anyGameType = true;
  bool m_anyDarkMode = true;
};

void registerOpenGamesPage(FrontEndManager_c& frontEnd);
