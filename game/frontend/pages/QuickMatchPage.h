// The quick-match page: an online game without choices. The player is put
// in the server's queue; a partner found there either gets a random game
// from this player or makes one for this player, whose first turn file is
// downloaded and opened. With no partner in 15 s a random open game is
// picked from the server's list and accepted. Every step has 15 s; a
// failure offers a retry, the open games, the create page or leaving.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/online/MPGameRecord.h"
#include "game/ui/MenuPage.h"

class FrontEndManager_c;

namespace quick_match_text {
inline constexpr std::uint32_t kSearching = 0x31172D93u;          // "Searching"
inline constexpr std::uint32_t kMatchmakingStatus = 0x5AED8865u;  // "MatchmakingStatus"
inline constexpr std::uint32_t kLoadError = 0xCE2BC6FAu;          // "EncounterLoadError"
}  // namespace quick_match_text

namespace quick_match_box {
inline constexpr std::uint32_t kFailTitle = 0x3785B689u;
inline constexpr std::uint32_t kRetry = 0xFA6A92C9u;   // "STR_MP_QUICK_RETRY"
inline constexpr std::uint32_t kLobby = 0x10E201D3u;   // "STR_MP_QUICK_LOBBY"
inline constexpr std::uint32_t kCreate = 0xADC61091u;  // "STR_MP_QUICK_CREATE"
inline constexpr std::uint32_t kCancel = 0xA2696A57u;  // "STR_MP_QUICK_CANCEL"
}  // namespace quick_match_box

class QuickMatchPage_c : public MenuPage_c {
 public:
  enum Kind_e : std::int32_t {
    kIdle = 0,
    kWanting = 1,
    kListing = 2,
    kAccepting = 3,
    kCreating = 4,
    kWaitingForGame = 5,
    kDownloading = 6,
  };
  static constexpr std::uint32_t kStepLimitMs = 15000;

  explicit QuickMatchPage_c(FrontEndManager_c* owner);
  ~QuickMatchPage_c() override;

  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;

  Kind_e GetState() const { return m_state.kind; }
  const std::string& GetKey() const { return m_state.key; }

 private:
  struct State_s {
    explicit State_s(Kind_e stateKind = kIdle) : kind(stateKind) {}
    Kind_e kind;
    std::string key;
    MPGameRecord record;
    std::int32_t gameId = 0;
  };
  struct StepTimer_s {
    std::uint32_t start;
    bool expired;
  };

  void ChangeState(State_s state);
  void EnterState();
  void LeaveState();
  bool OnStateStatus(std::uint32_t hash, const char* data);
  void OnStateFile(const char* fileName);
  void OnTimeout();
  void CreateRandomGame();
  void PickOpenGame(const char* fileName);
  void OpenGame(std::int32_t gameId);
  void Fail();
  void ShowTooManyGames();
  void OnFailAnswer(bool cancelled, std::int32_t answer, int);
  void OnTooManyGamesAnswer(bool, std::int32_t, int) { OnBack(); }

  FrontEndManager_c* m_frontEnd;
  State_s m_state;
  std::unique_ptr<StepTimer_s> m_stepTimer;
};

void registerQuickMatchPage(FrontEndManager_c& frontEnd);
