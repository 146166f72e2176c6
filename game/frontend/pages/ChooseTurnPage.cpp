/*
 * Lists the online games for which the local player has not yet submitted a turn and opens the
 * chosen one. The list is built on entry and again whenever the turn file or an "MTNewTurn"
 * message arrives, each time from the front end's shared game list. While the page is up the input
 * acceptance level is 0; OnLeave puts the earlier level back.
 */
#include "game/frontend/pages/ChooseTurnPage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/frontend/pages/OnlineGameOpening.h"
#include "game/input/InputController.h"
#include "game/online/MPGameList.h"
#include "game/online/ServerScript.h"

ChooseTurnPage_c::ChooseTurnPage_c(OverlayPageManager_c* owner)
    : FrontEndPage_c(owner), mOverlay(owner) {}

void ChooseTurnPage_c::OnEnter() {
  if (InputController_c* input = InputController_c::Instance()) {
    // The level must be read before it is set to 0, or OnLeave would restore 0.
    mSavedInputState = input->GetAcceptanceLevel();
    input->SetAcceptanceLevel(0);
  }
  RebuildTurnList();
}

void ChooseTurnPage_c::OnLeave() {
  if (InputController_c* input = InputController_c::Instance())
    input->SetAcceptanceLevel(mSavedInputState);
}

void ChooseTurnPage_c::OnBack() { mOverlay->GotoPage(frontend_page::kTurnNotifications); }

void ChooseTurnPage_c::OnFileReceived(const char* fileName) {
  if (fileName && std::strcmp(fileName, "vorsk/recChooseMT.enc") == 0) RebuildTurnList();
}

bool ChooseTurnPage_c::OnServerMessage(const char* name, const char* data) {
  (void)data;
  if (name && std::strcmp(name, "MTNewTurn") == 0) RebuildTurnList();
  // The result is false even for the message acted on above.
  return false;
}

void ChooseTurnPage_c::RebuildTurnList() {
  AddText(choose_turn::kTitle);
  // Old entries go before the shared list is checked, so a rebuild neither doubles games nor keeps
  // stale ones when there is no list.
  RemoveItem(choose_turn::kGame);
  const MPGameList_c* shared = mOverlay->GetFrontEnd()->GetGameList();
  if (!shared) return;
  // The reordering and removal below are done on a list of the page's own, leaving the shared one
  // with all its games.
  MPGameList_c games;
  for (const MPGameRecord& game : shared->Games()) games.AddGame(game);
  games.PutLocalPlayerFirst(callServerScript("GetUserName"));
  games.RemoveSubmittedGames();
  for (const MPGameRecord& game : games.Games()) {
    char label[256];
    // Player 1 is the opponent only because PutLocalPlayerFirst ran before. A label longer than
    // 255 characters is cut.
    std::snprintf(label, sizeof label, "%d\t%s\t%s", game.mGameId,
                  game.mPlayers[1].mPlayerKey.c_str(), game.mGameType.c_str());
    const std::int32_t id = game.mGameId;
    AddItem(choose_turn::kGame, id, label, [this, id](std::uint32_t, double) { OpenTurnGame(id); });
  }
  SetDirty(true);
}

void ChooseTurnPage_c::OpenTurnGame(std::int32_t gameId) {
  if (openOnlineGame(*mOverlay->GetFrontEnd(), gameId)) {
    OnBack();
    return;
  }
  // Removing the earlier error first keeps repeated failures from adding the same line again.
  RemoveItem(choose_turn::kLoadError);
  AddTextItem(choose_turn::kLoadError, 0, "Unable to load encounter");
}

void registerChooseTurnPage(OverlayPageManager_c& overlay) {
  overlay.RegisterPage(choose_turn::kPage, [&overlay](PageManager_c&) {
    return std::make_unique<ChooseTurnPage_c>(&overlay);
  });
}
