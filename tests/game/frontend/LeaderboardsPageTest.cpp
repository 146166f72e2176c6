/*
 * Drives the leaderboards page through the real front end, with a fake service in place of the
 * online one. A range request travels from the page to the fake, which records it; the test then
 * answers by hand, and the page passes the rows to a listener that notes their bounds. Rankings
 * files take a second path, being parsed straight into the page's caches. Time comes from the
 * fixture's clock, so a test must move it on itself.
 */
#include "game/frontend/pages/LeaderboardsPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/online/LeaderboardsManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"

namespace {

const std::string kLocal = "00000000000000aa";

// The service's leaderboards: downloads are recorded and answered by hand.
class Leaderboards : public qvl::LeaderboardsManager_c {
 public:
  void RequestEntries(std::int32_t index, std::int32_t kind, std::int32_t first,
                      std::int32_t second) override {
    requests.push_back({index, kind, first, second});
  }
  // Builds `count` entries with consecutive ranks from `firstRank` and hands them to the callback
  // before returning. The entries are filled in even when `failed` is true, so the page has to go
  // by the flag and not by an empty list.
  void Answer(bool failed, std::int32_t count, std::int32_t firstRank) {
    m_entries.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      qvl::LeaderboardEntry_s entry;
      entry.globalRank = firstRank + i;
      entry.name = "p" + std::to_string(i);
      // Two different values, so that the swap of details 2 and 3 on the way into a row shows up
      // in the test.
      entry.details[2] = 7;
      entry.details[3] = 9;
      entry.steamId = 100 + static_cast<std::uint64_t>(i);
      m_entries.push_back(entry);
    }
    m_entriesCallback(failed, m_entriesContext, m_entriesUser);
  }
  std::vector<std::vector<std::int32_t>> requests;
};

class LeaderboardsPageTest : public ::testing::Test {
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
    frontEnd->SetClock([this] { return clock; });
    // Logging in comes before opening the page, because the front end leaves online pages while
    // logged out.
    frontEnd->OnServerStatus("LoggedIn", "");
    frontEnd->GotoPage(frontend_page::kLeaderboards);
    // GotoPage only leaves the change pending; this update makes the new page current.
    updateFrontEnd();
    page = dynamic_cast<LeaderboardsPage_c*>(frontEnd->GetCurrentPage());
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the page
    // without checking it.
    ASSERT_NE(page, nullptr);
    page->SetEntriesListener([this](const RankingsRows_s& rows) {
      delivered.push_back({rows.first, rows.end, rows.total});
    });
  }
  // The front end goes first, while the dialogs, the save game and the listener's fixture still
  // exist. The script handler is then replaced, so the local key does not reach later tests.
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    Con::addScriptHandler(nullptr, "GetUserName",
                          [](SimObject*, int, const char**) { return std::string(); });
  }

  std::uint32_t clock = 1000;
  // A member, so it exists before SetUp creates the page and outlives the page destroyed in
  // TearDown.
  Leaderboards service;
  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
  LeaderboardsPage_c* page = nullptr;
  std::vector<std::vector<std::int32_t>> delivered;
};

TEST_F(LeaderboardsPageTest, ARangeAsksWithTheMarginAndAShortAnswerFixesTheTotal) {
  page->RequestRange(0, 10);
  ASSERT_EQ(service.requests.size(), 1u);
  // Leaderboard 1 ("Global") for type 0, global entries, rows 0 to 110.
  EXPECT_EQ(service.requests[0], (std::vector<std::int32_t>{1, 0, 0, 110}));
  // Only 40 entries come back for 110 rows asked, so the list must end there: rows 0 to 40 are
  // delivered with a total of 40.
  service.Answer(false, 40, 1);
  EXPECT_EQ(delivered.back(), (std::vector<std::int32_t>{0, 40, 40}));
  const RankingsEntry* row = page->CurrentCache().FindRow(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->rankText, "4");
  EXPECT_EQ(row->values[2], 9) << "details 0, 1, 3 and 2";
  EXPECT_EQ(row->values[3], 7);
  clock += 200;
  page->RequestRange(50, 60);
  EXPECT_EQ(service.requests.size(), 1u) << "past the end: answered at once";
  // The start stays at 50 and the end is pulled back to it, which makes an empty range beside the
  // known total of 40.
  EXPECT_EQ(delivered.back(), (std::vector<std::int32_t>{50, 50, 40}));
}

TEST_F(LeaderboardsPageTest, AFailedDownloadInsertsNothingAndTheRangeIsAskedAgain) {
  page->RequestRange(0, 10);
  // The answer is not short of the 110 rows asked, so no total is fixed and row 300 can still be
  // asked for.
  service.Answer(false, 120, 1);
  clock += 200;
  page->RequestRange(300, 310);
  ASSERT_EQ(service.requests.size(), 2u);
  service.Answer(true, 120, 1);
  EXPECT_EQ(page->CurrentCache().FindRow(300), nullptr);
  // A request left marked as in flight after the failure would hold back the retry below.
  EXPECT_FALSE(page->CurrentCache().IsRequestInFlight());
  clock += 200;
  page->RequestRange(300, 310);
  EXPECT_EQ(service.requests.size(), 3u);
}

TEST_F(LeaderboardsPageTest, TypesAndViewsWrapAndTheRankingsFileFillsItsCache) {
  // One step back from view 0 lands on 3, so there are four views; two steps forward bring the
  // type back to 0, so there are two types.
  page->StepView(-1);
  EXPECT_EQ(page->GetView(), 3);
  page->StepType(1);
  page->StepType(1);
  EXPECT_EQ(page->GetLeaderboardType(), 0);
  // A step far outside the range is held to a whole turn of the views.
  page->ActivateItem(leaderboards_item::kView, 1.0e12);
  EXPECT_EQ(page->GetView(), 3);

  // The header lines after the name pick the cache's second argument, the first row and the row
  // count. The row's last column becomes the first value and the dashed triple follows, so "3 - 1
  // - 2" and 4 give 4, 3, 1, 2.
  EXPECT_TRUE(page->ReadRankingsFile("global\r\n0\r\n0\r\n2\r\n"
                                     "1\t00000000000000bb\t1532\t3 - 1 - 2\t4\r\n"
                                     "2\t" + kLocal + "\t1500\t0 - 0 - 0\t1\r\n"));
  const RankingsEntry* first = page->Cache(0, false).FindRow(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->score, 1532);
  EXPECT_EQ((std::vector<std::int32_t>(first->values, first->values + 4)),
            (std::vector<std::int32_t>{4, 3, 1, 2}));
  // The key in this row equals the GetUserName answer, which sets the lowest flag bit.
  EXPECT_EQ(page->Cache(0, false).FindRow(1)->flags & 1, 1) << "the local player's row";
  // Without the CR the first line names type 1.
  EXPECT_TRUE(page->ReadRankingsFile("global\n0\n0\n1\n1\tx\t1\t0 - 0 - 0\t1\n"));
  EXPECT_NE(page->Cache(1, false).FindRow(0), nullptr);
  // A negative start or more than 1,000 rows is refused; rows only as far
  // as lines exist.
  EXPECT_FALSE(page->ReadRankingsFile("global\r\n0\r\n-5\r\n1\r\n"));
  EXPECT_FALSE(page->ReadRankingsFile("global\r\n0\r\n0\r\n1001\r\n"));
  // Start 20 puts the single line at row 20. The count of 900 is within the limit but only one
  // line exists, so one row is cached.
  EXPECT_TRUE(page->ReadRankingsFile("global\r\n1\r\n20\r\n900\r\n1\tx\t1\t0 - 0 - 0\t1\r\n"));
  EXPECT_EQ(page->Cache(0, true).CachedCount(), 1u) << "nothing after the last line end";

  // A file row's player is shown by key.
  page->StepView(-2);
  ASSERT_EQ(page->GetView(), 1);
  page->ViewProfile(20);
  const auto* profile = dynamic_cast<const PlayerProfileContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->playerKey, "x");
  EXPECT_EQ(profile->returnPage, frontend_page::kLeaderboards);
}

}  // namespace
