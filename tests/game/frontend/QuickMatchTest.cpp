/*
 * Walks the quick match page through its states with a clock the test moves, recorded script calls
 * and made-up server replies. Opening the page starts a search. A server status then makes it
 * create a game or wait for the partner's, while silence leads to the list of open games and
 * finally to a failure box. Statuses arrive through OnServerStatus and files through server_files
 * and OnFileReceived. Timeouts take effect in updateFrontEnd, so a test has to move the clock and
 * then update.
 */
#include "game/frontend/pages/QuickMatchPage.h"

#include <gtest/gtest.h>

#include <set>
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

// GetUserName answers with this key, which is how the page can tell its own games from those of
// other players.
const std::string kLocal = "00000000000000aa";
const std::string kPartner = "00000000000000bb";
// The server's pairing statuses: make a game against the key, or wait for
// the key's game.
constexpr const char* kCreateStatus = "MTQuickCreate22HMA3";
constexpr const char* kWaitStatus = "MTQuickWait0AKbNi";
// SetUp gives these functions a recorder that answers "1", and TearDown replaces it with a handler
// that does nothing. GetUserName is handled separately because its answer has to be a player key.
const char* const kScripts[] = {"commandToServer",        "setCampStatus",
                                "createGame_Submit",      "createGame_GenExterminationEnc",
                                "createGame_GenSecureEnc", "createGame_GenDisputedEnc",
                                "createGame_GenHostageEnc", "createGame_GenChargeEnc",
                                "getMatchmakingStatus"};

std::vector<std::vector<std::string>> g_calls;

// The lambda copies the answer but holds just the pointer to the function name, so the name must
// outlive the handler, as the string literals passed here do.
void record(const char* function, std::string answer = {}) {
  Con::addScriptHandler(nullptr, function,
                        [function, answer](SimObject*, int argc, const char** argv) {
                          // The function name goes first, so calls to different functions can
                          // share one log and Calls can rely on call[0] being there.
                          std::vector<std::string> call{function};
                          call.insert(call.end(), argv + 1, argv + argc);
                          g_calls.push_back(call);
                          return answer;
                        });
}

class QuickMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    for (const char* function : kScripts) record(function, "1");
    record("GetUserName", kLocal);
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    // The front end reads the time through the fixture, so it must be destroyed before the fixture
    // is; TearDown does that first.
    frontEnd->SetClock([this] { return clock; });
    frontEnd->OnServerStatus("LoggedIn", "");
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    for (const char* function : kScripts)
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
    Con::addScriptHandler(nullptr, "GetUserName",
                          [](SimObject*, int, const char**) { return std::string(); });
  }

  // Returns null if the front end shows another page after the update.
  QuickMatchPage_c* Open() {
    frontEnd->GotoPage(frontend_page::kQuickMatch);
    updateFrontEnd();
    return dynamic_cast<QuickMatchPage_c*>(frontEnd->GetCurrentPage());
  }
  // Matches the function name or its first argument. A server command such as AcceptMT is the
  // first argument of commandToServer, so it is found by its own name.
  std::vector<std::vector<std::string>> Calls(const std::string& function) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& call : g_calls)
      if (call[0] == function || (call.size() > 1 && call[1] == function)) found.push_back(call);
    return found;
  }
  // Runs a single update after the jump, so at most one timeout step is expected from each call.
  void Later(std::uint32_t ms) {
    clock += ms;
    updateFrontEnd();
  }

  std::uint32_t clock = 1000;
  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
};

TEST_F(QuickMatchTest, WithoutAPartnerItSearchesFifteenSecondsThenListsThenFails) {
  QuickMatchPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  // Opening the page already announces the search, without a call to OnEnter.
  EXPECT_EQ(Calls("setCampStatus"), (std::vector<std::vector<std::string>>{
                                        {"setCampStatus", "Want", "2"}}));
  // Exactly 15000 ms still counts as searching; the one millisecond added below ends it.
  Later(15000);
  EXPECT_EQ(page->GetState(), QuickMatchPage_c::kWanting);
  EXPECT_STREQ(page->FindText(quick_match_text::kSearching)->Data(),
               "Searching for quick match...");
  // Entering again while searching starts nothing new.
  page->OnEnter();
  EXPECT_EQ(Calls("setCampStatus").size(), 1u);
  Later(1);
  EXPECT_EQ(page->GetState(), QuickMatchPage_c::kListing);
  // The search is withdrawn when the page moves on to the list, so the server no longer has this
  // player waiting for a partner.
  EXPECT_EQ(Calls("setCampStatus").back(),
            (std::vector<std::string>{"setCampStatus", "NotWant", "2"}));
  ASSERT_EQ(Calls("GetCustomGamesList").size(), 1u);
  EXPECT_EQ(Calls("GetCustomGamesList")[0],
            (std::vector<std::string>{"commandToServer", "GetCustomGamesList", "0", "0", "0", "0",
                                      "0", "0", "0", "10", "0"}));
  // The list request has 15 seconds of its own, counted from when it was sent and not from the
  // opening of the page.
  Later(15001);
  EXPECT_EQ(page->GetState(), QuickMatchPage_c::kIdle);
  EXPECT_STREQ(page->FindText(quick_match_text::kSearching)->Data(), "");
  // The failure box comes up in the dialog manager's own update, so this has to run before the box
  // can be read.
  dialogs->Update(0.016f);
  ASSERT_NE(dialogs->GetTextBox(), nullptr);
  // Retry searches again.
  dialogs->AnswerTextBox(false, static_cast<std::int32_t>(quick_match_box::kRetry));
  EXPECT_EQ(page->GetState(), QuickMatchPage_c::kWanting);
}

// Sixty runs make a missed value very unlikely. If the five types are equally likely, one given
// type stays away with a chance of 0.8 to the power of 60, about 1.5 in a million.
TEST_F(QuickMatchTest, ARandomGameHasFiveTenOrFifteenTurnsAndOneOfTheFiveTypes) {
  std::set<std::string> turns, types;
  for (int run = 0; run < 60; ++run) {
    QuickMatchPage_c* page = Open();
    ASSERT_NE(page, nullptr);
    frontEnd->OnServerStatus(kCreateStatus, kPartner.c_str());
    ASSERT_EQ(page->GetState(), QuickMatchPage_c::kCreating);
    // The log grows over all runs, so the last entry belongs to this one. After the function name
    // come the opponent's key at 1, the game type at 2 and the number of turns at 4.
    const std::vector<std::string> submit = Calls("createGame_Submit").back();
    EXPECT_EQ(submit[1], kPartner);
    types.insert(submit[2]);
    turns.insert(submit[4]);
    // The partner's notice of the game is not the creator's acknowledgement.
    frontEnd->OnServerStatus("MTNewGame", "9\t00000000000000cc\tCharge\tcy");
    EXPECT_EQ(page->GetState(), QuickMatchPage_c::kCreating);
    // Leaves the page so that the next Open starts from a new search and not from the creating
    // state.
    frontEnd->GotoPage(frontend_page::kMultiplayer);
    updateFrontEnd();
  }
  EXPECT_EQ(turns, (std::set<std::string>{"5", "10", "15"}));
  EXPECT_EQ(types, (std::set<std::string>{"Extermination", "Secure2", "Disputed", "HostageCamp",
                                          "Charge"}));
  // The total of the five generator calls matches the number of submits, so a submit without a
  // generated game, or a second generation for one submit, would show up here.
  EXPECT_EQ(Calls("createGame_Submit").size(), Calls("createGame_GenChargeEnc").size() +
                                                   Calls("createGame_GenSecureEnc").size() +
                                                   Calls("createGame_GenDisputedEnc").size() +
                                                   Calls("createGame_GenHostageEnc").size() +
                                                   Calls("createGame_GenExterminationEnc").size());
}

TEST_F(QuickMatchTest, ThePartnersGameIsDownloadedAndOpenedAndNoOtherGameIs) {
  QuickMatchPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  // The status names the partner whose game is to be waited for; new games are compared with this
  // key.
  frontEnd->OnServerStatus(kWaitStatus, kPartner.c_str());
  ASSERT_EQ(page->GetState(), QuickMatchPage_c::kWaitingForGame);
  frontEnd->OnServerStatus("MTNewGame", "8\t00000000000000cc\tCharge\tcy");
  EXPECT_EQ(page->GetState(), QuickMatchPage_c::kWaitingForGame) << "another player's game";
  // The fields are separated by tabs: game id, key of the creator, game type and name. The key
  // matches this time, so the download of game 21 starts.
  frontEnd->OnServerStatus("MTNewGame", ("21\t" + kPartner + "\tCharge\tbo").c_str());
  ASSERT_EQ(page->GetState(), QuickMatchPage_c::kDownloading);
  EXPECT_EQ(Calls("DownloadMT").back(),
            (std::vector<std::string>{"commandToServer", "DownloadMT", "21", "0", "1"}));
  // The path is the same for any chosen game, so the page has to look at the game id inside the
  // file. This one holds game 20 while 21 was asked for.
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(20, 0, "b", kPartner));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  EXPECT_EQ(frontEnd->GetPendingContext(), nullptr) << "a turn file of another game";
  // Overwrites the file at the same path with the right game and announces it again.
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(21, 0, "b", kPartner));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  const auto* context = dynamic_cast<const LoadMTGameContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->gameId, 21);
  EXPECT_EQ(context->opponentKey, kPartner);
}

TEST_F(QuickMatchTest, AListedOpenGameOfAnotherPlayerIsAcceptedAndOpenedOnItsJoin) {
  QuickMatchPage_c* page = Open();
  ASSERT_NE(page, nullptr);
  // One millisecond past the search time, which brings the page to the list.
  Later(15001);
  ASSERT_EQ(page->GetState(), QuickMatchPage_c::kListing);
  MPGameRecord own, other;
  // The player's own open game comes first in the list, so a page that took the first open entry
  // would accept game 30 instead of 31.
  own.mGameId = 30;
  own.mPlayers[0].mPlayerKey = kLocal;
  own.mPlayers[1].mPlayerKey = "Open";
  other.mGameId = 31;
  other.mGameType = "Charge";
  other.mPlayers[0].mPlayerKey = kPartner;
  other.mPlayers[0].mOnline = true;
  other.mPlayers[1].mPlayerKey = "Open";
  server_files::writeMemory("vorsk/openGamesRec.txt",
                            server_files::serverList({own, other}, -1, "OpenGames"));
  frontEnd->OnFileReceived("vorsk/openGamesRec.txt");
  ASSERT_EQ(page->GetState(), QuickMatchPage_c::kAccepting);
  EXPECT_EQ(Calls("AcceptMT").back(), (std::vector<std::string>{"commandToServer", "AcceptMT", "31"}));
  // The turn file arrives before the notice of the join here; the context is checked once both are
  // in.
  server_files::writeMemory("vorsk/recChooseMT.enc", server_files::turnFile(31, 0, "b", kPartner));
  frontEnd->OnFileReceived("vorsk/recChooseMT.enc");
  frontEnd->OnServerStatus("MTJoinOpenGame", "31");
  const auto* context = dynamic_cast<const LoadMTGameContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->gameId, 31);
}

}  // namespace
