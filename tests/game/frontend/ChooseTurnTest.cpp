/*
 * Checks the overlay page that lists the games in which the local player still has to move, and
 * what happens when one is picked. The games are put straight into the front end's game list, and
 * the overlay manager then opens the page over it. A picked game needs a match record in that
 * list: with one, the page leaves a load context with the front end and sends the overlay
 * elsewhere, and without one it shows an error text.
 */
#include "game/frontend/pages/ChooseTurnPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/online/MPGameList.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"
#include "tests/game/online/frontend/ServerFiles.h"

namespace {

const std::string kLocal = "00000000000000aa";

MPGameRecord game(std::int32_t id, bool localSubmitted) {
  MPGameRecord record;
  record.mGameId = id;
  record.mGameType = "Charge";
  record.mPlayers[0].mPlayerKey = kLocal;
  record.mPlayers[0].mTurnSubmitted = localSubmitted;
  record.mPlayers[1].mPlayerKey = "00000000000000bb";
  // The second seat has both a key and a display name, so a check can tell which of the two was
  // used.
  record.mPlayers[1].mDisplayName = "bo";
  return record;
}

class ChooseTurnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    Con::addScriptHandler(nullptr, "GetUserName",
                          [](SimObject*, int, const char**) { return kLocal; });
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    overlay = getOverlayPageManager();
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    Con::addScriptHandler(nullptr, "GetUserName",
                          [](SimObject*, int, const char**) { return std::string(); });
  }
  ChooseTurnPage_c* Open() {
    overlay->GotoPage(choose_turn::kPage);
    // The front end's update also carries out the overlay's page change.
    updateFrontEnd();
    return dynamic_cast<ChooseTurnPage_c*>(overlay->GetCurrentPage());
  }
  std::vector<std::int32_t> Listed(const ChooseTurnPage_c& page) const {
    std::vector<std::int32_t> ids;
    for (const auto& item : page.GetItems())
      if (item->id == choose_turn::kGame) ids.push_back(item->instance);
    return ids;
  }

  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
  OverlayPageManager_c* overlay = nullptr;
};

TEST_F(ChooseTurnTest, ItListsTheGamesAwaitingThePlayersTurnAndRebuildsOnANewTurn) {
  frontEnd->GetGameList()->AddGame(game(1, true));
  frontEnd->GetGameList()->AddGame(game(2, false));
  ChooseTurnPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Listed(*page), (std::vector<std::int32_t>{2}));
  // The label joins the game id, the opponent's key and the game type with tabs; the display name
  // is not part of it.
  EXPECT_STREQ(page->FindItem(choose_turn::kGame, 2, true)->label.Data(),
               "2\t00000000000000bb\tCharge");
  EXPECT_NE(page->FindText(qvl::hashString(choose_turn::kTitle)), nullptr);
  // FindGame points at the list's own record, so this changes what the page reads on its next
  // rebuild.
  frontEnd->GetGameList()->FindGame(1)->mPlayers[0].mTurnSubmitted = false;
  // The page answers false, so the message does not count as handled, yet it has rebuilt its rows
  // by then.
  EXPECT_FALSE(page->OnServerMessage("MTNewTurn", "1"));
  EXPECT_EQ(Listed(*page), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(ChooseTurnTest, AGameOpensFromItsMatchRecordAndOneWithoutSaysItCannotLoad) {
  frontEnd->GetGameList()->AddGame(game(7, false));
  frontEnd->GetGameList()->AddGame(game(8, false));
  ChooseTurnPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  // No match file has been stored at this point, so picking game 8 can only end in the error text.
  page->ActivateItem(choose_turn::kGame, 8);
  ASSERT_NE(page->FindItem(choose_turn::kLoadError, 0, true), nullptr);
  EXPECT_STREQ(page->FindItem(choose_turn::kLoadError, 0, true)->label.Data(),
               "Unable to load encounter");

  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(7, 0));
  // Storing the file gives game 7 its match record; game 8 stays without one.
  frontEnd->GetGameList()->StoreMatchFile("vorsk/recChooseMT.enc");
  page->ActivateItem(choose_turn::kGame, 7);
  // Looked at before another update, while the context is still pending. The cast also gives null
  // for a context of another type, so the assertion below covers both cases.
  const auto* context = dynamic_cast<const LoadMTGameContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->gameId, 7);
  // Here the display name is used, unlike in the row's label.
  EXPECT_EQ(context->opponentName, "bo");
  // The overlay has its own pending page, apart from the front end's, and leaves the list for the
  // notifications.
  EXPECT_EQ(overlay->GetPendingPage(), frontend_page::kTurnNotifications);
}

}  // namespace
