/*
 * Checks how server statuses about online games become message boxes. A status enters through the
 * console function, the front end gathers what it has been told until its next update, and the
 * dialog manager then shows one box for it. The tests read that box, answer it and look at the
 * page or the game list afterwards. The fixture lists games 1, 2 and 3 with alerts and game 9
 * without, and the tests rely on those ids.
 */
#include "game/frontend/pages/TurnNotificationsPage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/MountManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/frontend/pages/ActiveGamesPage.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/online/SearchCode.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"

namespace {

// Makes a record with both seats taken. The flag is off by default, so a game gives notices unless
// a test asks otherwise.
MPGameRecord listed(std::int32_t id, bool noAlerts = false) {
  MPGameRecord game;
  game.mGameId = id;
  game.mGameType = "Charge";
  game.mNoAlerts = noAlerts;
  game.mPlayers[0].mPlayerKey = "00000000000000aa";
  game.mPlayers[1].mPlayerKey = "00000000000000bb";
  return game;
}

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    for (std::int32_t id : {1, 2, 3}) frontEnd->GetGameList()->AddGame(listed(id));
    frontEnd->GetGameList()->AddGame(listed(9, true));
    updateFrontEnd();
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
  }
  // The data is one string with its fields separated by tabs. Their order differs by status: an
  // accepted game has the name before the game type, a new game has the type first.
  void Status(const char* name, const char* data) {
    Con::executef("qvlFrontEndServerStatusMessage", name, data);
  }
  // The box the next frame shows, or null.
  const MessageBoxRequest* NextBox() {
    // The order matters: the front end's update turns the waiting statuses into a box, and the
    // dialog manager's update then brings it up. The tests read the returned request before they
    // answer the box.
    updateFrontEnd();
    dialogs->Update(0.016f);
    return dialogs->GetTextBox();
  }

  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
};

TEST_F(NotificationsTest, TwoAcceptedGamesAndANewTurnForOneGiveOneBoxCountingTwo) {
  Status("MTGameAccepted", "1\t00000000000000bb\tBo\tCharge");
  Status("MTGameAccepted", "2\t00000000000000cc\tCy\tCharge");
  // Game 2 is already waiting as accepted, so the games told of are 1 and 2. Counting statuses
  // instead of games would give 3.
  Status("MTNewTurn", "2");
  const MessageBoxRequest* box = NextBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title.id, TurnNotificationsPage_c::kTurnsTitle);
  EXPECT_NE(box->message.literal.find('2'), std::string::npos) << box->message.literal;
  EXPECT_EQ(box->message.literal.find('3'), std::string::npos) << box->message.literal;
  // The game button opens the active games on the first game.
  dialogs->AnswerTextBox(false, 1);
  // The answer takes effect on the page at the next update, so the page is checked after it.
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kActiveGames);
  auto* page = dynamic_cast<ActiveGamesPage_c*>(frontEnd->GetCurrentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSelectedGameId(), 1);
  // Everything was told: no further box.
  EXPECT_EQ(NextBox(), nullptr);
}

TEST_F(NotificationsTest, GamesWithoutAlertsOrNotListedGiveNoTurnNotice) {
  Status("MTNewTurn", "9");
  // No game 44 is in the list, and the next status names no game at all; both are dropped without
  // a box.
  Status("MTOppPrimed", "44");
  Status("MTOppPrimed", "");
  EXPECT_EQ(NextBox(), nullptr);
  // The same status for a listed game with alerts does give a box, which shows that the silence
  // above came from the filtering.
  Status("MTOppPrimed", "3");
  const MessageBoxRequest* box = NextBox();
  ASSERT_NE(box, nullptr);
  // "Later" keeps the page where it is.
  dialogs->AnswerTextBox(false, static_cast<std::int32_t>(TurnNotificationsPage_c::kLaterAnswer));
  updateFrontEnd();
  EXPECT_NE(frontEnd->GetCurrentPageHash(), frontend_page::kActiveGames);
}

TEST_F(NotificationsTest, NewGamesAreToldOneByNameOrSeveralByTheirCount) {
  // Game 5 is not in the game list, yet it is told: a new game needs no listed record, unlike a
  // turn notice.
  Status("MTNewGame", "5\t00000000000000bb\tCharge\tBo");
  const MessageBoxRequest* one = NextBox();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->title.id, TurnNotificationsPage_c::kNewGamesTitle);
  EXPECT_NE(one->message.literal.find("Bo"), std::string::npos) << one->message.literal;
  dialogs->AnswerTextBox(true, 0);
  Status("MTNewGame", "6\t00000000000000bb\tCharge\tBo");
  // The doubled tab does not cost game 7 its place. Together with game 6 it makes two, while the
  // line for game 8 has too few fields to count.
  Status("MTNewGame", "7\t\t00000000000000cc\tCharge\tCy");
  Status("MTNewGame", "8\tshort");
  const MessageBoxRequest* two = NextBox();
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two->message.literal.find('2'), std::string::npos) << two->message.literal;
}

TEST_F(NotificationsTest, ASurrenderIsToldAndCountsAWinOnceUnlessItCameAtTheStart) {
  MPGameList_c& list = *frontEnd->GetGameList();
  // The fourth field is 1 when the game was given up at the start. The box still appears, but no
  // result is recorded for game 1.
  Status("MTGameSurrendered", "1\t00000000000000bb\tCharge\t1\tBo");
  const MessageBoxRequest* atStart = NextBox();
  ASSERT_NE(atStart, nullptr);
  EXPECT_EQ(atStart->title.id, 0x98C04970u);
  EXPECT_FALSE(list.HasRecordedResult(1));
  dialogs->AnswerTextBox(false, 0);

  // Given up later: a win, once, and the box names the game's code.
  Status("MTGameSurrendered", "2\t00000000000000bb\tCharge\t0\tBo");
  const MessageBoxRequest* later = NextBox();
  ASSERT_NE(later, nullptr);
  EXPECT_NE(later->message.literal.find(encodeSearchCode(2)), std::string::npos)
      << later->message.literal;
  EXPECT_TRUE(list.HasRecordedResult(2));
  // The status has already recorded the win, so recording it again is refused. FindGame can be
  // dereferenced because the fixture listed game 2.
  EXPECT_FALSE(list.RecordWin(*list.FindGame(2)));
  dialogs->AnswerTextBox(false, 0);
  // An open seat's leaving tells nothing.
  Status("MTGameSurrendered", "3\tOpen\tCharge\t1\tOpen");
  EXPECT_EQ(NextBox(), nullptr);
}

}  // namespace
