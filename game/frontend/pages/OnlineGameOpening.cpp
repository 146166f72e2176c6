/*
 * Takes a game's first turn file into the player's list and opens listed games on the
 * in-simulation page, reporting failure by returning false.
 */
#include "game/frontend/pages/OnlineGameOpening.h"

#include <memory>

#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"

bool takeFirstTurnFile(FrontEndManager_c& frontEnd, const char* fileName, std::int32_t gameId,
                       const MPGameRecord* record) {
  // The header is read into a temporary list, so the player's own list stays untouched until the
  // file proves to be for gameId.
  MPGameList_c header;
  if (!header.ReadGameHeader(fileName) || header.Count() < 1 ||
      header.Games()[0].mGameId != gameId)
    return false;
  MPGameList_c* list = frontEnd.GetGameList();
  if (!list || !list->AddGame(record ? *record : header.Games()[0])) return false;
  // The list keeps the file at hand too, so the game opens even when the
  // store's copy is still being written.
  list->StoreMatchFile(fileName);
  return true;
}

bool openOnlineGame(FrontEndManager_c& frontEnd, std::int32_t gameId) {
  MPGameList_c* list = frontEnd.GetGameList();
  const MPGameRecord* game = list ? list->FindGame(gameId) : nullptr;
  if (!game || !list->LoadMatchFile(gameId, kLocalMatchFile)) return false;
  // Slot 1 supplies the opponent's key and name. The match file is loaded before the switch, so a
  // failed load leaves the player on the current page.
  frontEnd.GotoPageWithContext(
      frontend_page::kInSimulation,
      std::make_unique<LoadMTGameContext_c>(kLocalMatchFile, game->mPlayers[1].mPlayerKey,
                                            game->mPlayers[1].mDisplayName, gameId));
  return true;
}
