/*
 * Follows an online match from the launch question through the countdown, the submission and the
 * wait for the server to the opened game. Script functions are replaced by logging handlers, and
 * the server's answers are played by hand as status messages and turn files. One updateFrontEnd
 * call is one step of the countdown, while the wait for the created game runs on the fixture's own
 * clock. The tests therefore reach each stage exactly, without real waiting.
 */
#include "game/frontend/pages/CustomMatchPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/frontend/pages/SkirmishPages.h"
#include "game/frontend/pages/SkirmishSettingsPages.h"
#include "game/online/MPGameList.h"
#include "game/ui/DialogManager.h"
#include "game/ui/PageContexts.h"
#include "platform/script/Console.h"
#include "tests/game/online/frontend/ServerFiles.h"

namespace {

const std::string kLocal = "00000000000000aa";
const std::string kFriend = "00000000000000bb";
// The place in this array agrees with the game mode where a test shows it: mode 4 runs the entry
// at index 4, the Charge generator.
const char* const kGenerators[] = {
    "createCustomGame_GenExterminationEnc", "createCustomGame_GenSecure2Enc",
    "createCustomGame_GenDisputedEnc", "createCustomGame_GenHostageCampEnc",
    "createCustomGame_GenChargeEnc"};

std::vector<std::vector<std::string>> g_calls;

void record(const char* function, std::string answer = {}) {
  Con::addScriptHandler(nullptr, function,
                        [function, answer](SimObject*, int argc, const char** argv) {
                          std::vector<std::string> call{function};
                          call.insert(call.end(), argv + 1, argv + argc);
                          g_calls.push_back(call);
                          return answer;
                        });
}

class CustomMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    record("commandToServer");
    record("GetUserName", kLocal);
    record("createGame_Submit", "1");
    // The generators and the submission answer "1", where the recorded commandToServer gives an
    // empty string.
    for (const char* generator : kGenerators) record(generator, "1");
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    // The lambda reads the member on each call, so a test moves time by changing clock. It holds
    // the fixture's address, and TearDown destroys the front end while the fixture still exists.
    frontEnd->SetClock([this] { return clock; });
    frontEnd->OnServerStatus("LoggedIn", "");
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    for (const char* function : {"commandToServer", "GetUserName", "createGame_Submit"})
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
    for (const char* function : kGenerators)
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
  }

  CustomMatchPage_c* Open(std::unique_ptr<PageContext_c> context = nullptr) {
    if (context) {
      frontEnd->GotoPageWithContext(skirmish_page::kOnlineCreate, std::move(context));
    } else {
      frontEnd->GotoPage(skirmish_page::kOnlineCreate);
    }
    updateFrontEnd();
    // Null when another page is current; the tests assert on it.
    return dynamic_cast<CustomMatchPage_c*>(frontEnd->GetCurrentPage());
  }
  void AnswerBox(std::uint32_t answer) {
    // The question has to become the current text box before it can be answered.
    dialogs->Update(0.016f);
    ASSERT_NE(dialogs->GetTextBox(), nullptr);
    dialogs->AnswerTextBox(false, static_cast<std::int32_t>(answer));
  }
  // Launch answered, and the countdown run out: the game is submitted.
  void Launch(CustomMatchPage_c& page) {
    page.ActivateItem(skirmish_item::kLaunch, 0);
    AnswerBox(custom_match_box::kLaunchAnswer);
    // The last of these updates is the one that submits; the test below stops one short of it to
    // show that nothing has gone out yet.
    for (int update = 0; update < CustomMatchPage_c::kLaunchCountdown; ++update) updateFrontEnd();
  }
  std::vector<std::vector<std::string>> Calls(const std::string& function) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& call : g_calls)
      if (call[0] == function || (call.size() > 1 && call[1] == function)) found.push_back(call);
    return found;
  }

  std::uint32_t clock = 1000;
  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
};

TEST_F(CustomMatchTest, ALaunchSubmitsAfterTheCountdownAndTheCreatedGameOpensWithItsFirstTurn) {
  CustomMatchPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  page->GetSettings().options.gameMode = 4;
  page->ActivateItem(skirmish_item::kLaunch, 0);
  // The creating state begins with the question, before it is answered.
  EXPECT_TRUE(frontEnd->IsCreatingGame());
  AnswerBox(custom_match_box::kLaunchAnswer);
  // Counting from 1 runs one update fewer than the countdown, which leaves the submission to the
  // single update further down.
  for (int update = 1; update < CustomMatchPage_c::kLaunchCountdown; ++update) updateFrontEnd();
  EXPECT_TRUE(Calls("createGame_Submit").empty());
  EXPECT_TRUE(page->IsLoadingScreenShown());
  // Back and the settings are refused during the countdown; the teams open.
  page->OnBack();
  page->ActivateItem(skirmish_item::kMatchSettings, 0);
  // Zero means that no page change is pending, so both requests were dropped.
  EXPECT_EQ(frontEnd->GetPendingPage(), 0u);
  updateFrontEnd();
  ASSERT_EQ(Calls("createCustomGame_GenChargeEnc").size(), 1u);
  ASSERT_EQ(Calls("createGame_Submit").size(), 1u);
  // Entry 0 is the function name, so the index here equals the argument's number: 1 is the
  // opponent, 2 the game type and 4 the turn limit.
  const std::vector<std::string> submit = Calls("createGame_Submit")[0];
  // Without a context the opponent is left to chance: an open game.
  EXPECT_EQ(submit[1], "Open");
  EXPECT_EQ(submit[2], "Charge");
  EXPECT_EQ(submit[5], "5000");
  EXPECT_EQ(submit[6], "252900");
  EXPECT_TRUE(page->IsBusy());
  page->OnBack();
  EXPECT_EQ(frontEnd->GetPendingPage(), 0u) << "back is refused while submitted";

  // Another player's new game is not this page's game.
  EXPECT_FALSE(frontEnd->OnServerStatus("MTNewGame", "77\t00000000000000cc\tCharge\tcy"));
  EXPECT_TRUE(Calls("DownloadMT").empty());
  // This message carries the id of the page's own game, and the download request repeats it.
  frontEnd->OnServerStatus("MTCreated", "12");
  ASSERT_EQ(Calls("DownloadMT").size(), 1u);
  EXPECT_EQ(Calls("DownloadMT")[0], (std::vector<std::string>{"commandToServer", "DownloadMT",
                                                              "12", "0", "1"}));
  // Both turn files arrive under the same path, so the game id inside decides: 11 is not the
  // awaited game and is not even added to the list.
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(11, 0, "b", "Open"));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  EXPECT_EQ(frontEnd->GetGameList()->FindGame(11), nullptr) << "another game's turn file";
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(12, 0, "b", "Open"));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  ASSERT_NE(frontEnd->GetGameList()->FindGame(12), nullptr);
  // The context is read while it is pending; the update at the end uses it to enter the
  // simulation.
  const auto* context = dynamic_cast<const LoadMTGameContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->gameId, 12);
  EXPECT_EQ(context->opponentKey, "Open");
  updateFrontEnd();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), frontend_page::kInSimulation);
}

TEST_F(CustomMatchTest, RandomTurnsAreFiveTenOrFifteenARandomThemeIsDrawnAndAChosenOpponentKept) {
  std::set<std::string> turns;
  // Forty runs make a missed value very unlikely: with three equally likely limits the chance that
  // one never turns up is about 3 * (2/3)^40, or 3 in ten million.
  for (int run = 0; run < 40; ++run) {
    auto context = std::make_unique<MatchSettingsContext_c>();
    context->settings.randomFlags = MatchSettings::kRandomTurnLimit;
    context->settings.options.opponentName = kFriend;
    context->settings.theme = MatchSettings::kRandomTheme;
    CustomMatchPage_c* page = Open(std::move(context));
    ASSERT_NE(page, nullptr);
    Launch(*page);
    ASSERT_FALSE(Calls("createGame_Submit").empty());
    // The log is not cleared between the runs, so the last submission is this run's.
    const std::vector<std::string> submit = Calls("createGame_Submit").back();
    EXPECT_EQ(submit[1], kFriend);
    turns.insert(submit[4]);
    // The random marker has been replaced by a drawn theme from 0 to 5 in the page's own settings.
    EXPECT_GE(page->GetSettings().theme, 0);
    EXPECT_LE(page->GetSettings().theme, 5);
    // The chosen opponent's new game is the page's own notice: handled, and
    // nothing downloaded.
    EXPECT_TRUE(frontEnd->OnServerStatus("MTNewGame", ("5\t" + kFriend + "\tCharge\tbo").c_str()));
    // The game is never delivered in these runs, so a logout, a new login and a change of page end
    // the wait before the next run opens the page afresh.
    frontEnd->OnServerStatus("LoggedOut", "");
    frontEnd->OnServerStatus("LoggedIn", "");
    frontEnd->GotoPage(frontend_page::kMultiplayer);
    updateFrontEnd();
  }
  EXPECT_TRUE(Calls("DownloadMT").empty());
  // A set drops repeats, so it equals these three exactly when each was drawn at least once and
  // nothing else was.
  EXPECT_EQ(turns, (std::set<std::string>{"5", "10", "15"}));
}

TEST_F(CustomMatchTest, ACancelledLaunchStaysIdleAndAnUndeliveredGameTimesOutWithItsMessage) {
  CustomMatchPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  page->ActivateItem(skirmish_item::kLaunch, 0);
  AnswerBox(custom_match_box::kCancelAnswer);
  // Cancelling takes back the creating state that the question had set.
  EXPECT_FALSE(frontEnd->IsCreatingGame());
  EXPECT_EQ(page->GetLaunchCountdown(), 0);

  Launch(*page);
  ASSERT_TRUE(page->IsBusy());
  // The clock stood at 1000 during the whole launch. At 26000 exactly 25000 have passed, which is
  // still within the limit; one more ends the wait.
  clock += 25000;
  updateFrontEnd();
  EXPECT_TRUE(page->IsBusy()) << "25 s are not yet past";
  clock += 1;
  updateFrontEnd();
  EXPECT_FALSE(page->IsBusy());
  // The id goes back to -1, so no created game is being followed any more.
  EXPECT_EQ(page->GetCreatedGameId(), -1);
  EXPECT_FALSE(page->IsLoadingScreenShown());
  dialogs->Update(0.016f);
  ASSERT_NE(dialogs->GetTextBox(), nullptr);
  EXPECT_EQ(dialogs->GetTextBox()->message.id, qvl::constHashString("STR_MP_CREATE_TIMEOUT"));
  // The timeout box is closed first, so that the next box to be answered is the launch question.
  dialogs->AnswerTextBox(false, 0x99847D17);
  // During a new countdown back is refused and the team settings still open.
  page->ActivateItem(skirmish_item::kLaunch, 0);
  AnswerBox(custom_match_box::kLaunchAnswer);
  // A single update leaves the new countdown running, which the two checks below need.
  updateFrontEnd();
  page->OnBack();
  EXPECT_EQ(frontEnd->GetPendingPage(), 0u);
  page->ActivateItem(skirmish_item::kTeamSettings, 0);
  // The team page becomes pending although back was refused at the same stage.
  EXPECT_EQ(frontEnd->GetPendingPage(), skirmish_page::kTeams);
}

}  // namespace
