/*
 * Runs the open games page against a recorded server. Commands are caught by a script handler and
 * kept in a global list, while answers are written as memory files and announced to the front end,
 * and statuses are passed in directly. The page turns row requests into list commands with filters
 * and a margin, caches the reply and passes rows to a sink. Accepting a game takes a delayed
 * command, a first turn file and a join status before the game opens. Both the clock and the
 * number of updates matter, and the tests control them separately.
 */
#include "game/frontend/pages/OpenGamesPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/online/MPGameList.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"
#include "tests/game/online/frontend/ServerFiles.h"

namespace {

const std::string kLocal = "00000000000000aa";

// Global because the script handlers write to it without knowing the fixture; SetUp empties it so
// that calls from an earlier test are not counted.
std::vector<std::vector<std::string>> g_calls;

// Installs a handler that logs its call and gives a fixed answer. The function name is kept as a
// pointer, so it must outlive the handler, as the string literals passed here do.
void record(const char* function, std::string answer = {}) {
  Con::addScriptHandler(nullptr, function,
                        [function, answer](SimObject*, int argc, const char** argv) {
                          std::vector<std::string> call{function};
                          // Arguments start at argv[1], so entry 0 of a call is the function and
                          // entry 1 its first argument. For commandToServer that is the command's
                          // name, which Commands searches for.
                          call.insert(call.end(), argv + 1, argv + argc);
                          g_calls.push_back(call);
                          return answer;
                        });
}

// An open game of another player: seat 0 is the creator until the page
// puts the open seat first.
MPGameRecord openGame(std::int32_t id) {
  MPGameRecord game;
  game.mGameId = id;
  game.mGameType = "Charge";
  // The last digit completes a key of the same length as kLocal: game 1001 gets a key ending in
  // c1. Ids ten apart share a creator key.
  game.mPlayers[0].mPlayerKey = "00000000000000c" + std::to_string(id % 10);
  game.mPlayers[0].mDisplayName = "creator";
  game.mPlayers[1].mPlayerKey = "Open";
  return game;
}

// Ids start at 1000 + first, so openGames(0, 3) gives games 1000, 1001 and 1002.
std::vector<MPGameRecord> openGames(std::int32_t first, std::int32_t count) {
  std::vector<MPGameRecord> games;
  for (std::int32_t i = 0; i < count; ++i) games.push_back(openGame(1000 + first + i));
  return games;
}

class OpenGamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    // Both handlers are in place before the front end is created, so calls made while it starts
    // are caught too.
    record("commandToServer");
    record("GetUserName", kLocal);
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    frontEnd->SetClock([this] { return clock; });
    // The online pages are left for the main menu while logged out.
    frontEnd->OnServerStatus("LoggedIn", "");
    frontEnd->GotoPage(frontend_page::kOpenGames);
    // The page change is pending until this update, and the cast below needs the new page to be
    // current.
    updateFrontEnd();
    page = dynamic_cast<OpenGamesPage_c*>(frontEnd->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    page->SetRowSink([this](const OpenGamesRows_s& rows) {
      delivered.push_back({rows.first, rows.last, rows.bound});
    });
    page->SetHideMessage([this](std::int32_t) { ++hidden; });
  }
  // The front end is destroyed while the dialogs and save game still exist. The handlers are then
  // replaced by silent ones, which ends both the logging and the local player's name for later
  // tests.
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    for (const char* function : {"commandToServer", "GetUserName"})
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
  }

  std::vector<std::vector<std::string>> Commands(const std::string& name) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& call : g_calls)
      if (call.size() > 1 && call[1] == name) found.push_back(call);
    return found;
  }
  // The (count, first) of each list request so far.
  std::vector<std::pair<std::string, std::string>> ListRequests() const {
    std::vector<std::pair<std::string, std::string>> found;
    // Counting from the function name at 0 and the command at 1, the seven filter fields fill 2 to
    // 8, which leaves the count at 9 and the first row at 10.
    for (const auto& call : Commands("GetCustomGamesList")) found.emplace_back(call[9], call[10]);
    return found;
  }
  // The server's answer of the games, as the front end hands it on.
  void Reply(const std::vector<MPGameRecord>& games) {
    server_files::writeMemory("vorsk/openGamesRec.txt",
                              server_files::serverList(games, -1, "OpenGames"));
    frontEnd->OnFileReceived("vorsk/openGamesRec.txt");
  }
  // Moves the clock and then runs a single update, so timeouts can pass without using up the
  // updates an accept waits for.
  void Later(std::uint32_t ms) {
    clock += ms;
    updateFrontEnd();
  }

  std::uint32_t clock = 5000;
  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
  OpenGamesPage_c* page = nullptr;
  std::vector<std::vector<std::int32_t>> delivered;
  int hidden = 0;
};

TEST_F(OpenGamesTest, RowsAreAskedForWithTheFiltersAndAMarginAndServedFromTheCacheAfter) {
  // Ten rows with a margin of 20 after them give a count of 30, and the start cannot go below 0.
  // The command carries a game type name even while its filter is off.
  page->RequestRows(0, 10);
  ASSERT_EQ(Commands("GetCustomGamesList").size(), 1u);
  // No filter: friends, dark filter, dark, type filter, type, turn filter,
  // limit, count, first.
  EXPECT_EQ(Commands("GetCustomGamesList")[0],
            (std::vector<std::string>{"commandToServer", "GetCustomGamesList", "0", "0", "0", "0",
                                      "Extermination", "0", "0", "30", "0"}));
  Reply(openGames(0, 30));
  ASSERT_EQ(delivered.size(), 1u);
  // Thirty games for thirty asked do not show where the list ends, so the bound stays one past
  // them at 31.
  EXPECT_EQ(delivered[0], (std::vector<std::int32_t>{0, 30, 31}));
  // The open seat is seat 0 and the creator seat 1.
  EXPECT_EQ(page->GetList().FindRow(3)->mPlayers[1].mDisplayName, "creator");
  page->RequestRows(5, 15);
  EXPECT_EQ(ListRequests().size(), 1u) << "served from the cache";
  EXPECT_EQ(delivered.back(), (std::vector<std::int32_t>{5, 15, 31}));
  // A view further down, once the interval has passed, asks from 20 before.
  Later(101);
  page->RequestRows(100, 110);
  // The margin now applies on both sides: 100 - 20 = 80 is the first row and 110 + 20 = 130 the
  // end, so 50 rows are asked for.
  EXPECT_EQ(ListRequests().back(), (std::pair<std::string, std::string>{"50", "80"}));
  // Unanswered, it is asked again after a second.
  Later(500);
  EXPECT_EQ(ListRequests().size(), 2u);
  // 500 + 501 = 1001 ms have now passed since the request, just over the second; at 500 ms nothing
  // was repeated.
  Later(501);
  EXPECT_EQ(ListRequests().size(), 3u);
  // A filter change empties the list.
  page->ActivateItem(open_games_item::kFriendsOnly, 0);
  // The cached rows were fetched under the old filter, so keeping them would show games that no
  // longer match.
  EXPECT_EQ(page->GetList().CachedCount(), 0u);
}

TEST_F(OpenGamesTest, TheFiltersStepThroughTheirValuesAndTheSliderSetsTheTurnLimit) {
  std::vector<int> modes;
  for (int i = 0; i < 6; ++i) {
    page->ActivateItem(open_games_item::kGameTypeUp, 1);
    modes.push_back(page->IsAnyGameType() ? -1 : page->GetOptions().gameMode);
  }
  // The filter starts on any type, written here as -1. Five steps go through modes 0 to 4 and the
  // sixth returns to any, from where a step down gives 4.
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3, 4, -1}));
  page->ActivateItem(open_games_item::kGameTypeDown, -1);
  EXPECT_EQ(page->GetOptions().gameMode, 4);

  std::vector<std::string> dark;
  for (int i = 0; i < 3; ++i) {
    page->ActivateItem(open_games_item::kDarkModeUp, 1);
    dark.push_back(page->IsAnyDarkMode() ? "any" : page->GetOptions().darkMode ? "dark" : "light");
  }
  // The dark filter is a ring of three: any, light, dark. One step down from any therefore selects
  // dark again.
  EXPECT_EQ(dark, (std::vector<std::string>{"light", "dark", "any"}));
  page->ActivateItem(open_games_item::kDarkModeDown, -1);
  EXPECT_TRUE(page->GetOptions().darkMode);

  for (const auto& [slider, limit] : {std::pair{0.5f, 7}, std::pair{1.0f, 15}, {3.0e9f, 15}, {-2.0f, 0}, {0.0f, 0}}) {
    // The limit is read from the slider's own value, so that is set before the item is activated.
    // The limit is 15 times the value, cut to a whole number and held to 0 to 15: 0.5 gives 7.5
    // and so 7, and 3.0e9 gives 15.
    page->FindItem(open_games_item::kTurnLimit, 0, true)->value = slider;
    page->ActivateItem(open_games_item::kTurnLimit, 0);
    EXPECT_EQ(page->GetTurnLimit(), limit) << slider;
  }
  updateFrontEnd();
  EXPECT_STREQ(page->FindText(open_games_text::kGameMode)->Data(), "Charge");
  EXPECT_STREQ(page->FindText(open_games_text::kDarkMode)->Data(), "Dark");
  // The last slider value was 0, so the turn filter is off in this command, while the dark and
  // type filters are on with the values chosen above.
  page->RequestRows(0, 10);
  EXPECT_EQ(Commands("GetCustomGamesList").back(),
            (std::vector<std::string>{"commandToServer", "GetCustomGamesList", "0", "1", "1", "1",
                                      "Charge", "0", "0", "30", "0"}));
}

TEST_F(OpenGamesTest, AnAcceptIsSentOnTheThirtiethUpdateOnceAndACancelSendsNothing) {
  page->RequestRows(0, 10);
  Reply(openGames(0, 3));
  page->AcceptGame(1001);
  page->AcceptGame(1002);
  // The clock stands still in this loop, so the delay is counted in updates and not in
  // milliseconds.
  for (int update = 1; update <= 29; ++update) updateFrontEnd();
  EXPECT_TRUE(Commands("AcceptMT").empty());
  updateFrontEnd();
  ASSERT_EQ(Commands("AcceptMT").size(), 1u);
  EXPECT_EQ(Commands("AcceptMT")[0][2], "1001") << "the second accept was ignored";
  // Further updates must not repeat the command while the accept waits for its answer.
  for (int update = 0; update < 40; ++update) updateFrontEnd();
  EXPECT_EQ(Commands("AcceptMT").size(), 1u);
  // No answer within 15 s: the accept fails.
  Later(15001);
  EXPECT_FALSE(page->IsAcceptPending());
  EXPECT_STREQ(page->FindText(open_games_text::kAcceptFailed)->Data(),
               "Couldn't accept open game");

  page->AcceptGame(1002);
  updateFrontEnd();
  // The cancel comes after one update, well before the thirtieth. The 40 updates that follow would
  // be enough to send the command if it were still waiting.
  page->CancelAccept();
  for (int update = 0; update < 40; ++update) updateFrontEnd();
  EXPECT_EQ(Commands("AcceptMT").size(), 1u) << "the cancelled accept sent nothing";
}

TEST_F(OpenGamesTest, OnlyTheJoinOfTheGameBeingAcceptedOpensItWithItsFirstTurn) {
  page->RequestRows(0, 10);
  Reply(openGames(0, 3));
  // A join with no accept pending is not this page's.
  frontEnd->OnServerStatus("MTJoinOpenGame", "1002");
  // The update gives a wrongly accepted join the chance to change the page before the check.
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kOpenGames);

  page->AcceptGame(1002);
  for (int update = 0; update < 30; ++update) updateFrontEnd();
  // The first turn file of another game changes nothing; that of the game
  // makes it one of the player's.
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(1001, 0));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  EXPECT_EQ(frontEnd->GetGameList()->FindGame(1001), nullptr);
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(1002, 0));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  ASSERT_NE(frontEnd->GetGameList()->FindGame(1002), nullptr);
  // The other half of the match: a join for 1001 is ignored while 1002 is being accepted, even
  // though 1001 is in the cached list.
  frontEnd->OnServerStatus("MTJoinOpenGame", "1001");
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kOpenGames);
  frontEnd->OnServerStatus("MTJoinOpenGame", "1002");
  // The context is read before the next update, while the page change is still pending. The
  // opponent is the creator, whom the page moved to seat 1.
  const auto* context = dynamic_cast<const LoadMTGameContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->gameId, 1002);
  EXPECT_EQ(context->opponentName, "creator");
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kInSimulation);
}

TEST_F(OpenGamesTest, AFailureStatusShowsItsBoxAndAnAcceptOfAnUncachedGameSaysItIsTaken) {
  page->RequestRows(0, 10);
  Reply(openGames(0, 3));
  page->AcceptGame(1000);
  // Thirty updates send the accept, so the failure status arrives while the page is waiting for
  // the server.
  for (int update = 0; update < 30; ++update) updateFrontEnd();
  frontEnd->OnServerStatus("MTTooManyGames", "");
  dialogs->Update(0.016f);
  ASSERT_NE(dialogs->GetTextBox(), nullptr);
  dialogs->AnswerTextBox(false, 0x99847D17);
  EXPECT_EQ(hidden, 1) << "answering the box hides the screen's message";
  updateFrontEnd();
  EXPECT_FALSE(page->IsAcceptPending());

  // The cache holds games 1000 to 1002, so 4242 is refused at once and no accept is left pending.
  page->AcceptGame(4242);
  EXPECT_FALSE(page->IsAcceptPending());
  updateFrontEnd();
  dialogs->Update(0.016f);
  EXPECT_NE(dialogs->GetTextBox(), nullptr);
  // The count rises from 1 to 2 without this second box having been answered.
  EXPECT_EQ(hidden, 2);
}

}  // namespace
