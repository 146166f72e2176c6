/*
 * Shows the player's online games as menu rows built from the front end's shared game list.
 * RequestActiveGames asks the server for the games; when the answer's file arrives, OnFileReceived
 * sorts the list and Rebuild makes the rows anew. Opening a game that can't be opened yet starts a
 * download and keeps its id, and the arriving file tries the opening again. The selection is kept
 * as a game id across rebuilds, while the views hold plain pointers into the list and must be
 * refilled after the list changes.
 */
#include "game/frontend/pages/ActiveGamesPage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlineGameOpening.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/match/GameTypes.h"
#include "game/match/VorskManager.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/online/ServerScript.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"

namespace {

constexpr std::uint32_t kLoadErrorTitle = 0x938DC031u;
constexpr std::uint32_t kLoadErrorMessage = 0x0F3F57AFu;
constexpr std::uint32_t kOkButton = 0x99847D17u;
constexpr std::uint32_t kGiveUpTitle = 0x0FD42D2Eu;
constexpr std::uint32_t kGiveUpMessage = 0x6DCAB5F6u;
constexpr std::uint32_t kGiveUpAtStartMessage = 0x521F676Fu;

// The open seat is tested first, so a game without an opponent ranks 1 even when the player still
// has to submit a turn, which would otherwise rank 3.
int urgency(const MPGameRecord& game) {
  if (game.mPlayers[1].IsOpen()) return 1;
  if (!game.mPlayers[0].mTurnSubmitted) return 3;
  if (!game.mPlayers[1].mTurnSubmitted) return 2;
  return 0;
}

std::uint64_t latestActivity(const MPGameRecord& game) {
  return std::max(
      {game.mLastActivity, game.mPlayers[0].mLastActivity, game.mPlayers[1].mLastActivity});
}

}  // namespace

bool compareGameUrgency(const MPGameRecord& a, const MPGameRecord& b) {
  const int ua = urgency(a), ub = urgency(b);
  // The higher rank sorts earlier. Two games equal in rank and activity compare false both ways,
  // as a sort's comparator must.
  if (ua != ub) return ua > ub;
  return latestActivity(a) > latestActivity(b);
}

bool compareLatestActivity(const MPGameRecord& a, const MPGameRecord& b) {
  return latestActivity(a) > latestActivity(b);
}

ActiveGamesPage_c::ActiveGamesPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), mFrontEnd(owner) {}

void ActiveGamesPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // Another page can ask for a game by its id. With no context, or one of another type, the cast
  // gives null and the id 0 stands for no request.
  const auto* select = dynamic_cast<const SelectGameContext_c*>(mFrontEnd->GetPendingContext());
  mRequestedGameId = select ? select->gameId : 0;
  mSelectedGameId = mRequestedGameId;
  RequestActiveGames();
  // The rows come at once from the list already held; the server's answer rebuilds them later.
  Rebuild();
}

void ActiveGamesPage_c::OnBack() {
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  mFrontEnd->GotoPage(frontend_page::kMultiplayer);
}

const MPGameList_c* ActiveGamesPage_c::GetGameList() const { return mFrontEnd->GetGameList(); }

bool ActiveGamesPage_c::IsLoginValid() const { return mFrontEnd->IsLoggedIn(); }

void ActiveGamesPage_c::RequestActiveGames() {
  Con::executef("removeAllMemoryFiles");
  callServerScript("commandToServer", "requestPlayerActiveGames",
                   std::string(callServerScript("GetUserName")));
}

void ActiveGamesPage_c::Rebuild() {
  RemoveItem(active_games_item::kGame);
  RemoveItem(active_games_item::kGiveUp);
  const MPGameList_c* list = mFrontEnd->GetGameList();
  // Both views are refilled, whichever is shown. Without a list they stay empty and no game rows
  // are made.
  for (auto& view : mGameViews) {
    view.clear();
    if (!list) continue;
    for (const MPGameRecord& game : list->Games()) view.push_back(&game);
  }
  // Only view 1 is sorted; view 0 keeps the list's order. The stable sort leaves games with equal
  // activity in that order too.
  std::stable_sort(
      mGameViews[1].begin(), mGameViews[1].end(),
      [](const MPGameRecord* a, const MPGameRecord* b) { return compareLatestActivity(*a, *b); });
  const std::string localKey = callServerScript("GetUserName");
  const std::vector<const MPGameRecord*>& view = mGameViews[mViewIndex];
  mListedCount = 0;
  for (std::size_t i = 0; i < view.size(); ++i) {
    const MPGameRecord& game = *view[i];
    // Given-up games get no row. One matters only when it is the selected game, because the
    // selection then has to move.
    if (game.mPlayers[0].mGaveUp) {
      if (game.mGameId != mSelectedGameId) continue;
      // The selected game was given up: the next game still played, or at
      // the end the one before, or none.
      mSelectedGameId = 0;
      // With games 11, 12 and 13 and the selected 12 given up, the search forward picks 13. If 13
      // was given up as well, the search backward picks 11.
      for (std::size_t j = i + 1; j < view.size() && mSelectedGameId == 0; ++j)
        if (!view[j]->mPlayers[0].mGaveUp) mSelectedGameId = view[j]->mGameId;
      // The test compares j before lowering it, so the loop ends after index 0 and the unsigned
      // index is never used after wrapping.
      for (std::size_t j = i; j-- > 0 && mSelectedGameId == 0;)
        if (!view[j]->mPlayers[0].mGaveUp) mSelectedGameId = view[j]->mGameId;
      // OnFileReceived restores the selection from the requested id, so it has to move along or
      // the given-up game would be selected again.
      mRequestedGameId = mSelectedGameId;
      continue;
    }
    // A game still waiting for an opponent gets no give-up row if the local player holds a seat in
    // it, or if nobody is logged in and the key can't be trusted to match.
    const bool ownAndWaiting = game.HasOpenSeat() && (!mFrontEnd->IsLoggedIn() ||
                                                      game.mPlayers[0].mPlayerKey == localKey ||
                                                      game.mPlayers[1].mPlayerKey == localKey);
    char label[256];
    std::snprintf(label, sizeof label, "%d\t%s\t%s", game.mGameId,
                  game.mPlayers[1].mPlayerKey.c_str(), game.mGameType.c_str());
    // The handlers keep the id, not the record, because the list may change before the row is
    // chosen.
    const std::int32_t id = game.mGameId;
    AddItem(active_games_item::kGame, id, label,
            [this, id](std::uint32_t, double) { OpenGame(id); });
    if (!ownAndWaiting) {
      AddItem(active_games_item::kGiveUp, id, "[GIVE UP]",
              [this, id](std::uint32_t, double) { ConfirmGiveUp(id); });
    }
    ++mListedCount;
    // With nothing selected the first listed game becomes the selection.
    if (mSelectedGameId == 0) mSelectedGameId = id;
  }
  RemoveItem(active_games_item::kSelection);
  AddTextItem(active_games_item::kSelection, mSelectedGameId, "");
  SetDirty(true);
}

// Ends a running match first, then tries to open the game from what is there. If that fails, a
// logged-in player gets a download and the method returns; OnFileReceived calls it again when the
// file comes. Without a login the error is shown.
void ActiveGamesPage_c::OpenGame(std::int32_t gameId) {
  if (mFrontEnd->IsInMatch()) {
    if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
    mFrontEnd->SetClientStatusBrowser();
  }
  if (openOnlineGame(*mFrontEnd, gameId)) return;
  if (mFrontEnd->IsLoggedIn()) {
    const std::string id = std::to_string(gameId);
    callServerScript("commandToServer", "DownloadMT", id.c_str(), "0", "1");
    mAwaitedGameId = gameId;
    return;
  }
  // The old error row goes first, so repeated failures leave one row.
  RemoveItem(active_games_item::kLoadError);
  AddTextItem(active_games_item::kLoadError, 0, "Unable to load encounter");
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
    MessageBoxRequest request;
    request.title.id = kLoadErrorTitle;
    request.message.id = kLoadErrorMessage;
    request.addButton(static_cast<std::int32_t>(kOkButton), kOkButton);
    request.defaultResult = static_cast<std::int32_t>(kOkButton);
    dialogs->QueueRequestFor(this, &ActiveGamesPage_c::OnLoadErrorClosed, 0, request);
  }
}

void ActiveGamesPage_c::ConfirmGiveUp(std::int32_t gameId) {
  if (mListedCount == 0 || gameId == 0) return;
  // The answer handler finds the game through the selected id. The requested id is set too,
  // because a game list arriving while the question is open resets the selection from it.
  mSelectedGameId = mRequestedGameId = gameId;
  const MPGameList_c* list = mFrontEnd->GetGameList();
  const MPGameRecord* game = list ? list->FindGame(gameId) : nullptr;
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!game || !dialogs) return;
  MessageBoxRequest request;
  request.title.id = kGiveUpTitle;
  request.message.id = game->mTurn != 0 ? kGiveUpMessage : kGiveUpAtStartMessage;
  request.addButton(static_cast<std::int32_t>(kGiveUpAnswer), kGiveUpAnswer);
  request.addButton(static_cast<std::int32_t>(kCancelAnswer), kCancelAnswer);
  request.defaultResult = static_cast<std::int32_t>(kCancelAnswer);
  dialogs->QueueRequestFor(this, &ActiveGamesPage_c::OnGiveUpAnswer, 0, request);
}

// Looks the game up again instead of keeping a pointer from the question, since the list may have
// changed in the meantime.
void ActiveGamesPage_c::OnGiveUpAnswer(bool cancelled, std::int32_t result, int) {
  if (cancelled || result != static_cast<std::int32_t>(kGiveUpAnswer)) return;
  MPGameList_c* list = mFrontEnd->GetGameList();
  MPGameRecord* game = list ? list->FindGame(mSelectedGameId) : nullptr;
  if (!game) return;
  // A game given up before its first turn was played counts for nobody.
  if (game->mTurn != 0) {
    const int mode = gameTypeIndexFromName(game->mGameType);
    GameAwardSystem_c* awards = GameAwardSystem_c::GetInstance();
    // A game type without an index gives a negative mode and records no result.
    if (awards && mode >= 0)
      awards->RecordMultiplayerModeResult(mode, -1, game->mVisibility != 0, false);
  }
  const std::string id = std::to_string(game->mGameId);
  callServerScript("commandToServer", "giveUp", id.c_str());
  // Marked here without waiting for the server, so the Rebuild below drops the row at once and
  // moves the selection to a neighbour.
  game->mPlayers[0].mGaveUp = true;
  RequestActiveGames();
  Rebuild();
}

void ActiveGamesPage_c::ViewOpponentProfile(std::int32_t gameId) {
  const MPGameList_c* list = mFrontEnd->GetGameList();
  const MPGameRecord* game = list ? list->FindGame(gameId) : nullptr;
  if (!game) return;
  mFrontEnd->GotoPageWithContext(frontend_page::kPlayerProfile,
                                 std::make_unique<PlayerProfileContext_c>(
                                     game->mPlayers[1].mDisplayName, game->mPlayers[1].mPlayerKey,
                                     frontend_page::kActiveGames, gameId));
}

void ActiveGamesPage_c::OnFileReceived(const char* fileName) {
  if (!fileName) return;
  if (std::strcmp(fileName, "vorsk/ppActiveGamesRec.txt") == 0) {
    // Sorting moves records inside the list, so the views' pointers no longer match their games
    // until Rebuild refills them.
    if (MPGameList_c* list = mFrontEnd->GetGameList(); list && list->Count() >= 2)
      list->SortGames(&compareGameUrgency);
    // With no request this is 0, and Rebuild then selects the first listed game.
    mSelectedGameId = mRequestedGameId;
    Rebuild();
    NotifyListObserver();
  } else if (std::strcmp(fileName, "vorsk/recChooseMT.enc") == 0 && mAwaitedGameId != -1) {
    // The file is read into a list of its own, just to learn which game it holds. A file for
    // another game is ignored and the wait goes on.
    MPGameList_c header;
    if (header.ReadGameHeader(fileName) && header.Count() == 1 &&
        header.Games()[0].mGameId == mAwaitedGameId) {
      const std::int32_t id = mAwaitedGameId;
      // Cleared before the call, because OpenGame may ask for a new download and set the id again;
      // clearing it afterwards would lose that wait.
      mAwaitedGameId = -1;
      OpenGame(id);
    }
  }
}

// Returns false on every path, even after a refresh. A message the base page has handled is not
// looked at here.
bool ActiveGamesPage_c::OnServerMessage(const char* name, const char* data) {
  if (MenuPage_c::OnServerMessage(name, data) || !name) return false;
  const std::uint32_t hash = qvl::hashString(name);
  if (hash == qvl::constHashString("MTGameSurrendered") ||
      hash == qvl::constHashString("MTGameAccepted")) {
    RequestActiveGames();
    Rebuild();
  }
  return false;
}

// The range runs from 0 up to, but not including, the count. OnFileReceived calls this after the
// sort and the rebuild, so the observer sees the new order.
void ActiveGamesPage_c::NotifyListObserver() {
  const MPGameList_c* list = mFrontEnd->GetGameList();
  if (mListObserver && list) mListObserver(*list, 0, list->Count());
}

void registerActiveGamesPage(FrontEndManager_c& frontEnd) {
  // The factory holds a reference to the front end, which must outlive the registration. It
  // ignores its parameter because the page needs the derived manager type.
  frontEnd.RegisterPage(frontend_page::kActiveGames, [&frontEnd](PageManager_c&) {
    return std::make_unique<ActiveGamesPage_c>(&frontEnd);
  });
}
