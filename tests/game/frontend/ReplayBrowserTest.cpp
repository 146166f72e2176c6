/*
 * Exercises the replay list page: which list it asks the server for, how it reads the
 * tab-separated reply, and how favourites, searches and downloads act on it. RequestEntries leads
 * to a recorded GetReplays call, Receive plays the reply, and the rows come back through the data
 * callback into `delivered` and `last`. The front end takes its time from the fixture's clock,
 * which drives the retry of an unanswered request. A finished download ends in a pending replay
 * context.
 */
#include "game/frontend/pages/ReplayPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/online/SearchCode.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"
#include "tests/game/online/frontend/ServerFiles.h"

namespace {

std::vector<std::vector<std::string>> g_calls;

// A list line of the match: 13 columns.
std::string line(std::int32_t id, const char* outcome, const char* favourite) {
  // Counted from 0, the game id is column 4, the type 5, the time played 7, the outcome 8 and the
  // favourite mark 9; the last two are the player names.
  return "a\t3\tb\t5\t" + std::to_string(id) + "\tCharge\t1\t-2\t" + outcome + "\t" + favourite +
         "\t0\tAna\tBo\n";
}

class ReplayBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    Con::addScriptHandler(nullptr, "commandToServer", [](SimObject*, int argc, const char** argv) {
      g_calls.emplace_back(argv + 1, argv + argc);
      return std::string();
    });
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    // The lambda reads the fixture's clock on each call, so changing `clock` is enough to move the
    // time.
    frontEnd->SetClock([this] { return clock; });
    frontEnd->OnServerStatus("LoggedIn", "");
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    Con::addScriptHandler(nullptr, "commandToServer",
                          [](SimObject*, int, const char**) { return std::string(); });
  }
  // The channel decides the first argument of the request: 0 asks for "mine" and 5 for "search".
  ReplayListPage_c* Open(std::int32_t channel) {
    frontEnd->GotoPageWithContext(frontend_page::kReplayList,
                                  std::make_unique<ReplayChannelContext_c>(channel));
    updateFrontEnd();
    auto* page = dynamic_cast<ReplayListPage_c*>(frontEnd->GetCurrentPage());
    // The callback is set only if the page came up; otherwise null goes back for the test's
    // assertion to catch.
    if (page)
      page->SetDataCallback([this](std::int32_t first, std::int32_t total, std::int32_t count,
                                   const std::vector<ReplayEntry_s>& entries) {
        // All deliveries are kept as first row, total and count, but only the newest set of
        // entries.
        delivered.push_back({first, total, count});
        last = entries;
      });
    return page;
  }
  void Receive(const std::string& text) {
    server_files::writeMemory("vorsk/replays.txt", text);
    frontEnd->OnFileReceived("vorsk/replays.txt");
  }
  // The handler drops the function name, so the first string of a call is the server command
  // itself.
  std::vector<std::vector<std::string>> Sent(const std::string& command) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& call : g_calls)
      if (!call.empty() && call[0] == command) found.push_back(call);
    return found;
  }

  std::uint32_t clock = 1000;
  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
  std::vector<std::vector<std::int32_t>> delivered;
  std::vector<ReplayEntry_s> last;
};

TEST_F(ReplayBrowserTest, TheListIsAskedForByChannelAndReadSkippingShortLines) {
  ReplayListPage_c* page = Open(0);
  ASSERT_NE(page, nullptr);
  page->RequestEntries(0, 10);
  ASSERT_EQ(Sent("GetReplays").size(), 1u);
  // The view of 10 rows is widened to 30 by the margin of the list. Argument 4 is the searched
  // game id and stays 0 on this channel.
  EXPECT_EQ(Sent("GetReplays")[0],
            (std::vector<std::string>{"GetReplays", "mine", "0", "date", "0", "0", "30"}));
  // The first line is a header, and the line with two columns is dropped without taking up a row,
  // so three replays remain.
  Receive("Replays|1\n" + line(7, "1", "1") + "short\tline\n" + line(8, "-1", "0") +
          line(9, "0", "0"));
  ASSERT_EQ(delivered.size(), 1u);
  // Three rows for the 30 asked also fix the total at 3.
  EXPECT_EQ(delivered[0], (std::vector<std::int32_t>{0, 3, 3}));
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0].code, encodeSearchCode(7));
  EXPECT_EQ(last[0].gameType, 4);
  EXPECT_EQ(last[0].timePlayed, -2);
  EXPECT_TRUE(last[0].favourite);
  // The outcomes 1, -1 and 0 become the winners 1, 2 and 3.
  EXPECT_EQ((std::vector<std::int32_t>{last[0].winner, last[1].winner, last[2].winner}),
            (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(last[2].playerB, "Bo");
  // A header-only file: the list is empty.
  EXPECT_TRUE(readReplayList("Replays|1\n").empty());
}

TEST_F(ReplayBrowserTest, AFavouriteChangesItsOwnRowAndKeepsTheTotal) {
  ReplayListPage_c* page = Open(4);
  ASSERT_NE(page, nullptr);
  page->RequestEntries(0, 3);
  // Two rows answer a request for more, so the total is known from here on and has to survive the
  // favourite changes below.
  Receive("h\n" + line(7, "1", "0") + line(8, "1", "0"));
  ASSERT_TRUE(page->GetList().IsTotalKnown());
  const std::int32_t total = page->GetList().GetTotal();
  // State 1 sets the mark and 2 clears it, both with a message box; state 0 leaves the row
  // unmarked and shows no box.
  for (const auto& [state, favourite, box] :
       {std::tuple{"1", true, true}, std::tuple{"2", false, true}, std::tuple{"0", false, false}}) {
    // The text is the game id, a space and the state. The result is false even though the page has
    // changed its row.
    EXPECT_FALSE(frontEnd->OnServerStatus("Favourite", (std::string("8 ") + state).c_str()));
    EXPECT_EQ(page->GetList().FindRow(1)->entry.favourite, favourite) << state;
    EXPECT_FALSE(page->GetList().FindRow(0)->entry.favourite) << "the other row stays";
    EXPECT_EQ(page->GetList().GetTotal(), total);
    dialogs->Update(0.016f);
    EXPECT_EQ(dialogs->GetTextBox() != nullptr, box) << state;
    // Closes the box before the next round; one left over from state 2 would make the check for
    // state 0 fail.
    if (dialogs->GetTextBox()) dialogs->AnswerTextBox(false, 0x99847D17);
  }
  EXPECT_EQ(last.size(), 2u) << "the rows shown are delivered again";
}

TEST_F(ReplayBrowserTest, ABadSearchSendsMinusOneAndADownloadHoldsTheListUntilItArrives) {
  ReplayListPage_c* page = Open(5);
  ASSERT_NE(page, nullptr);
  // A string of digits is taken as the game id itself, while the "kx" used later is no valid code
  // and is sent as -1.
  page->SetSearchString("12");
  page->RequestEntries(0, 10);
  EXPECT_EQ(Sent("GetReplays").back()[1], "search");
  EXPECT_EQ(Sent("GetReplays").back()[4], "12") << "a plain game id";
  Receive("h\n" + line(21, "1", "0"));
  page->SetSearchString("kx");
  // Moves past the short wait between two requests, so that the new search is sent at once.
  clock += 200;
  page->RequestEntries(0, 10);
  EXPECT_EQ(Sent("GetReplays").back()[4], "-1");
  // Unanswered, the list is asked again after a second.
  const std::size_t asked = Sent("GetReplays").size();
  clock += 1001;
  // The repeat comes from the update alone, with no new call to RequestEntries.
  updateFrontEnd();
  EXPECT_EQ(Sent("GetReplays").size(), asked + 1);
  Receive("h\n" + line(21, "1", "0"));

  // The page is given the search code, but the server gets the game id decoded from it, 21.
  page->DownloadReplay(encodeSearchCode(21));
  EXPECT_EQ(Sent("DownloadMTForReplay").back(), (std::vector<std::string>{"DownloadMTForReplay", "21"}));
  page->OnBack();
  // No page change is pending, so the page stays until the file is there.
  EXPECT_EQ(frontEnd->GetPendingPage(), 0u) << "back waits for the download";
  server_files::writeMemory("vorsk/recMTReplay.enc", server_files::turnFile(21, 3));
  frontEnd->OnFileReceived("vorsk/recMTReplay.enc");
  const auto* replay = dynamic_cast<const ReplayContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(replay, nullptr);
  EXPECT_EQ(replay->gameId, 21);
  EXPECT_EQ(replay->fileName, "vorsk/recMTReplay.enc");
}

}  // namespace
