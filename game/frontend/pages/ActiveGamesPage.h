// The active-games page: the player's online games, those that need the
// player first, each opened (from its match record, or downloaded first),
// given up after a question, or its opponent's statistics shown. Two views
// of the shared game list: in list order and by latest activity.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/ui/MenuPage.h"
#include "game/ui/menus/ActiveGamesTarget.h"

class FrontEndManager_c;
class MPGameList_c;
struct MPGameRecord;

namespace active_games_item {
inline constexpr std::uint32_t kGame = 0x91AF3276u;
inline constexpr std::uint32_t kGiveUp = 0x37B5C628u;
inline constexpr std::uint32_t kSelection = 0x9B9EFB7Eu;
inline constexpr std::uint32_t kLoadError = 0xCE2BC6FAu;
}  // namespace active_games_item

// The order of the active games: a game awaiting the local player (seat 0)
// first, then one awaiting the opponent, then one with an open seat, then
// one both have submitted; inside a group the later activity first.
bool compareGameUrgency(const MPGameRecord& a, const MPGameRecord& b);
// The later activity of the game or either seat first.
bool compareLatestActivity(const MPGameRecord& a, const MPGameRecord& b);

class ActiveGamesPage_c : public MenuPage_c, public ActiveGamesTarget_c {
 public:
  using ListObserver_t = std::function<void(const MPGameList_c& list, int first, int end)>;

  explicit ActiveGamesPage_c(FrontEndManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;

  // What the active-games screen calls.
  const MPGameList_c* GetGameList() const override;
  bool IsLoginValid() const override;
  void OpenGame(std::int32_t gameId) override;
  void ConfirmGiveUp(std::int32_t gameId) override;
  void ViewOpponentProfile(std::int32_t gameId) override;
  void SetViewIndex(std::int32_t view) { mViewIndex = view == 1 ? 1 : 0; }
  void SetListObserver(ListObserver_t observer) { mListObserver = std::move(observer); }
  void Rebuild() override;
  // The files of the last answers go and the active games are asked for.
  void RequestActiveGames() override;
  void NotifyListObserver();

  std::int32_t GetSelectedGameId() const { return mSelectedGameId; }
  std::int32_t GetAwaitedGameId() const { return mAwaitedGameId; }

  // The give-up question's answers.
  static constexpr std::uint32_t kGiveUpAnswer = 0x98651C2Au;
  static constexpr std::uint32_t kCancelAnswer = 0x9A847EA0u;

 private:
  void OnGiveUpAnswer(bool cancelled, std::int32_t result, int);
  void OnLoadErrorClosed(bool, std::int32_t, int) {}

  FrontEndManager_c* mFrontEnd;
  std::int32_t mSelectedGameId = 0;
  std::int32_t mRequestedGameId = 0;
  std::int32_t mListedCount = 0;
  ListObserver_t mListObserver;
  std::vector<const MPGameRecord*> mGameViews[2];
  std::int32_t mViewIndex = 0;
  std::int32_t mAwaitedGameId = -1;
};

void registerActiveGamesPage(FrontEndManager_c& frontEnd);
