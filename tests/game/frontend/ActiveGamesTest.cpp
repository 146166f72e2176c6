/*
 * Drives the active games page inside a running front end and checks its order, its selection,
 * giving up a game and opening one. The fixture replaces the script functions involved with
 * handlers that log to g_calls, so a command meant for the server is read back from there. Open
 * fills the game list, switches the page and tells it that the list file arrived; the tests then
 * act on the page and answer its text boxes. The log and the console handlers outlive a single
 * test, so SetUp clears the log and TearDown blanks the handlers.
 */
#include "game/frontend/pages/ActiveGamesPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"

namespace {

const std::string kLocal = "00000000000000aa";

// Kept at namespace scope so that the handlers need no fixture pointer. Each entry is the function
// name followed by its arguments.
std::vector<std::vector<std::string>> g_calls;

void record(const char* function, std::string answer = {}) {
  Con::addScriptHandler(nullptr, function,
                        [function, answer](SimObject*, int argc, const char** argv) {
                          std::vector<std::string> call{function};
                          // The copy starts at argv + 1 because the name is already in place:
                          // giving up game 7 is logged as commandToServer, giveUp, 7.
                          call.insert(call.end(), argv + 1, argv + argc);
                          g_calls.push_back(call);
                          return answer;
                        });
}

// A game of the local player (seat 0) against bb, or an open seat.
MPGameRecord game(std::int32_t id, bool localSubmitted, bool otherSubmitted, std::uint64_t activity,
                  bool open = false, std::int32_t turn = 3) {
  MPGameRecord record;
  record.mGameId = id;
  record.mGameType = "Charge";
  record.mTurn = turn;
  record.mLastActivity = activity;
  record.mPlayers[0].mPlayerKey = kLocal;
  record.mPlayers[0].mTurnSubmitted = localSubmitted;
  record.mPlayers[1].mPlayerKey = open ? "Open" : "00000000000000bb";
  record.mPlayers[1].mTurnSubmitted = otherSubmitted;
  return record;
}

class ActiveGamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    record("commandToServer");
    record("GetUserName", kLocal);
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
  }
  void TearDown() override {
    // The front end goes before the dialog manager, the reverse of the order in which they were
    // made.
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    for (const char* function : {"commandToServer", "GetUserName"})
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
  }

  // The page with the games in the list, as when the server's list arrived.
  ActiveGamesPage_c* Open(const std::vector<MPGameRecord>& games) {
    for (const MPGameRecord& record : games) frontEnd->GetGameList()->AddGame(record);
    frontEnd->GotoPage(frontend_page::kActiveGames);
    updateFrontEnd();
    // The cast gives null when another page is current, so the tests assert the result before
    // using it.
    auto* page = dynamic_cast<ActiveGamesPage_c*>(frontEnd->GetCurrentPage());
    if (page) page->OnFileReceived("vorsk/ppActiveGamesRec.txt");
    return page;
  }
  // The listed games' ids, in their order.
  std::vector<std::int32_t> Listed(const ActiveGamesPage_c& page) const {
    std::vector<std::int32_t> ids;
    for (const auto& item : page.GetItems())
      if (item->id == active_games_item::kGame) ids.push_back(item->instance);
    return ids;
  }
  std::vector<std::vector<std::string>> GiveUps() const {
    std::vector<std::vector<std::string>> found;
    for (const auto& call : g_calls)
      if (call.size() > 1 && call[1] == "giveUp") found.push_back(call);
    return found;
  }
  void AnswerGiveUp(ActiveGamesPage_c& page, std::int32_t id) {
    page.ConfirmGiveUp(id);
    // The question becomes the current text box during this update, so it has to run before the
    // answer.
    dialogs->Update(0.016f);
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on after
    // it.
    ASSERT_NE(dialogs->GetTextBox(), nullptr);
    dialogs->AnswerTextBox(false, static_cast<std::int32_t>(ActiveGamesPage_c::kGiveUpAnswer));
  }

  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
};

TEST_F(ActiveGamesTest, GamesAwaitingThePlayerComeFirstThenTheOpponentThenOpenThenSubmitted) {
  ActiveGamesPage_c* page =
      Open({game(1, true, true, 50), game(2, false, false, 10), game(3, false, false, 99, true),
            game(4, true, false, 5), game(5, false, true, 20)});
  ASSERT_NE(page, nullptr);
  // Equal urgency: the later activity first.
  EXPECT_EQ(Listed(*page), (std::vector<std::int32_t>{5, 2, 4, 3, 1}));
  EXPECT_EQ(page->GetSelectedGameId(), 5);
  // The open game of the player's own has nothing to give up.
  EXPECT_EQ(page->FindItem(active_games_item::kGiveUp, 3, true), nullptr);
  EXPECT_NE(page->FindItem(active_games_item::kGiveUp, 4, true), nullptr);
  // The second view: by latest activity alone.
  page->SetViewIndex(1);
  page->Rebuild();
  // The activities in this order are 99, 50, 20, 10 and 5, whatever the turn flags say.
  EXPECT_EQ(Listed(*page), (std::vector<std::int32_t>{3, 1, 5, 2, 4}));
}

TEST_F(ActiveGamesTest, AGameGivenUpAtItsStartIsAskedAboutAsSuchAndStillTellsTheServer) {
  // The last argument puts the game at turn 0, where the question has a message id of its own.
  ActiveGamesPage_c* page = Open({game(7, false, false, 1, false, 0)});
  ASSERT_NE(page, nullptr);
  page->ConfirmGiveUp(7);
  dialogs->Update(0.016f);
  ASSERT_NE(dialogs->GetTextBox(), nullptr);
  EXPECT_EQ(dialogs->GetTextBox()->message.id, 0x521F676Fu);
  dialogs->AnswerTextBox(false, static_cast<std::int32_t>(ActiveGamesPage_c::kGiveUpAnswer));
  EXPECT_EQ(GiveUps(), (std::vector<std::vector<std::string>>{{"commandToServer", "giveUp", "7"}}));
  // The record stays in the game list with its flag set; it is the page that leaves it out.
  EXPECT_TRUE(frontEnd->GetGameList()->FindGame(7)->mPlayers[0].mGaveUp);
  EXPECT_TRUE(Listed(*page).empty());
  // With no game left to select, the id falls back to 0.
  EXPECT_EQ(page->GetSelectedGameId(), 0);
}

TEST_F(ActiveGamesTest, GivingUpTheSelectedGameSelectsTheNextOrAtTheEndThePreviousOne) {
  ActiveGamesPage_c* page =
      Open({game(1, false, false, 30), game(2, false, false, 20), game(3, false, false, 10)});
  ASSERT_NE(page, nullptr);
  // All three games are equally urgent, so the activities 30, 20 and 10 fix the starting order
  // that the selection checks rely on.
  ASSERT_EQ(Listed(*page), (std::vector<std::int32_t>{1, 2, 3}));
  // A cancelled question gives nothing up.
  page->ConfirmGiveUp(2);
  dialogs->Update(0.016f);
  dialogs->AnswerTextBox(false, static_cast<std::int32_t>(ActiveGamesPage_c::kCancelAnswer));
  EXPECT_TRUE(GiveUps().empty());
  AnswerGiveUp(*page, 2);
  EXPECT_EQ(page->GetSelectedGameId(), 3);
  EXPECT_EQ(Listed(*page), (std::vector<std::int32_t>{1, 3}));
  // At the end the one before that is still played: game 2 was given up.
  AnswerGiveUp(*page, 3);
  EXPECT_EQ(page->GetSelectedGameId(), 1);
  // Two commands for three questions: the cancelled one sent nothing.
  EXPECT_EQ(GiveUps().size(), 2u);
}

TEST_F(ActiveGamesTest, AGameWithoutAMatchRecordIsDownloadedAndOpenedWhenItArrives) {
  ActiveGamesPage_c* page = Open({game(4, false, false, 1)});
  ASSERT_NE(page, nullptr);
  // Logged out: the error text.
  page->OpenGame(4);
  // Without a login no download is awaited, which -1 stands for.
  EXPECT_EQ(page->GetAwaitedGameId(), -1);
  EXPECT_NE(page->FindItem(active_games_item::kLoadError, 0, true), nullptr);
  frontEnd->OnServerStatus("LoggedIn", "");
  page->OpenGame(4);
  EXPECT_EQ(page->GetAwaitedGameId(), 4);
  // The last call is taken because the login can send commands of its own before the download
  // request.
  EXPECT_EQ(g_calls.back(),
            (std::vector<std::string>{"commandToServer", "DownloadMT", "4", "0", "1"}));
}

}  // namespace
