/*
 * Drives a paged row cache with made-up times and checks which ranges it asks for, what it keeps
 * and what it hands out. A view enters through RequestRows, a range that has to be fetched leaves
 * through RequestRange, and the reply comes back through ReceiveRows and ends in DeliverRows. The
 * subclass overrides both outgoing calls to record them, so a test plays the server by calling
 * Answer. Times are plain millisecond arguments, so waits and retries are tested without sleeping.
 */
#include "game/frontend/pages/PagedListCache.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Rows are their own indices; the list records what it asks and delivers.
class Rows : public PagedListCache<int> {
 public:
  // The 20 is the margin added on either side of a view, and the 100 is the wait in milliseconds
  // between two requests.
  explicit Rows(std::int32_t capacity = 1000) : PagedListCache<int>(capacity, 100, 20) {}

  // Answers the request in flight from a server list of `total` rows.
  void Answer(std::int32_t total) {
    std::vector<int> records;
    // Stops at the end of the server list, so a request for 0 to 30 against 12 rows is answered
    // with 12 records, and against 0 rows with an empty reply.
    for (std::int32_t i = GetRequestFirst(); i < std::min(GetRequestLast(), total); ++i)
      records.push_back(i);
    ReceiveRows(GetRequestFirst(), records);
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> requests;
  struct Delivery {
    std::int32_t first, last, bound;
    std::size_t count;
  };
  std::vector<Delivery> deliveries;

 protected:
  void RequestRange(std::int32_t first, std::int32_t last) override {
    requests.emplace_back(first, last);
  }
  void DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                   const std::vector<int>& records) override {
    // Keeps the number of records, not the records themselves; the tests check ranges and counts.
    deliveries.push_back({first, last, bound, records.size()});
  }
};

TEST(PagedListCacheTest, ViewsAskWithAMarginAndAreServedFromTheCache) {
  const struct {
    std::int32_t first, last;
    std::pair<std::int32_t, std::int32_t> asked;
  } cases[] = {
      {0, 10, {0, 30}},
      {100, 110, {80, 130}},
  };
  for (const auto& c : cases) {
    Rows rows;
    // View 100 to 110 grows by 20 on both sides to 80 to 130, while view 0 to 10 is cut off at row
    // 0 and becomes 0 to 30.
    rows.RequestRows(c.first, c.last, 1000);
    ASSERT_EQ(rows.requests.size(), 1u) << c.first;
    EXPECT_EQ(rows.requests[0], c.asked) << c.first;
    rows.Answer(1000);
    EXPECT_EQ(rows.CachedCount(), static_cast<std::size_t>(c.asked.second - c.asked.first));
    // A second has passed, so the 100 ms wait cannot be why no request follows: rows 5 to 15 lie
    // inside the cached 0 to 30.
    rows.RequestRows(c.first + 5, c.last + 5, 2000);
    EXPECT_EQ(rows.requests.size(), 1u) << "served from the cache";
    EXPECT_EQ(rows.deliveries.back().count, 10u);
    // A full reply says nothing about where the list ends.
    EXPECT_FALSE(rows.IsTotalKnown());
  }
}

TEST(PagedListCacheTest, AShortReplyFixesTheEndOfTheList) {
  Rows rows;
  rows.RequestRows(0, 10, 1000);
  // Twelve rows for the 30 asked mean that the list ends at row 12.
  rows.Answer(12);
  EXPECT_TRUE(rows.IsTotalKnown());
  EXPECT_EQ(rows.GetTotal(), 12);
  EXPECT_EQ(rows.RowBound(), 12);
  // The view lies past the known end, so it is answered at once with no rows and without asking
  // the server.
  rows.RequestRows(20, 30, 5000);
  EXPECT_EQ(rows.requests.size(), 1u);
  EXPECT_EQ(rows.deliveries.back().first, 20);
  EXPECT_EQ(rows.deliveries.back().count, 0u);
  // An empty list at its start has no rows at all.
  Rows none;
  none.RequestRows(0, 10, 1000);
  none.Answer(0);
  EXPECT_EQ(none.GetTotal(), 0);
  EXPECT_TRUE(none.IsTotalKnown());
}

TEST(PagedListCacheTest, ViewsCloseTogetherWaitAndMergeIntoOneRequest) {
  Rows rows;
  rows.RequestRows(0, 10, 1000);
  rows.Answer(1000);
  // Within 100 ms of the last request both views wait, as one range.
  rows.RequestRows(200, 210, 1050);
  // The two views are 90 rows apart, yet the pending range spans both and the gap between them.
  rows.RequestRows(300, 310, 1060);
  // Exactly 100 ms after the request at 1000 still waits; 1101 is the first time that passes.
  rows.IssueRequest(1100);
  EXPECT_EQ(rows.requests.size(), 1u);
  EXPECT_EQ(rows.GetPendingFirst(), 200);
  EXPECT_EQ(rows.GetPendingLast(), 310);
  rows.IssueRequest(1101);
  ASSERT_EQ(rows.requests.size(), 2u);
  // The margin is added to the merged range as it is sent: 200 - 20 and 310 + 20.
  EXPECT_EQ(rows.requests[1], std::make_pair(180, 330));
  // At most one request is in flight.
  rows.RequestRows(500, 510, 1300);
  // 1300 is 199 ms after the last request, so the unanswered request holds this one back, not the
  // 100 ms wait.
  EXPECT_EQ(rows.requests.size(), 2u);
  rows.Answer(1000);
  rows.IssueRequest(1400);
  EXPECT_EQ(rows.requests.size(), 3u);
}

TEST(PagedListCacheTest, AnUnansweredRequestIsSentAgainAfterASecond) {
  Rows rows;
  rows.RequestRows(0, 10, 1000);
  // A full 1000 ms without a reply is still waited out; the repeat goes out at 1001 ms.
  rows.IssueRequest(2000);
  EXPECT_EQ(rows.requests.size(), 1u);
  rows.IssueRequest(2001);
  ASSERT_EQ(rows.requests.size(), 2u);
  EXPECT_EQ(rows.requests[1], rows.requests[0]);
  rows.Answer(1000);
  // A reply delivers the whole range asked for, margin included, so 30 rows and not the 10 of the
  // view.
  EXPECT_EQ(rows.deliveries.back().count, 30u);
}

TEST(PagedListCacheTest, PastItsCapacityTheRowUsedLongestAgoGoes) {
  Rows rows(1000);
  std::uint32_t now = 1000;
  for (std::int32_t first = 0; first < 1000; first += 50) {
    rows.RequestRows(first, first + 10, now += 1000);
    // Bypasses Answer so that the margins add no rows: 20 steps of 50 rows fill the capacity of
    // 1000 exactly.
    rows.ReceiveRows(first, std::vector<int>(50, 0));
  }
  ASSERT_EQ(rows.CachedCount(), 1000u);
  // Serving row 0 makes row 1 the oldest.
  rows.RequestRows(0, 1, now += 1000);
  rows.RequestRows(1000, 1001, now += 1000);
  // One row beyond the capacity pushes out one row, which is row 1 because row 0 was served more
  // recently.
  rows.ReceiveRows(1000, {0});
  EXPECT_EQ(rows.CachedCount(), 1000u);
  EXPECT_NE(rows.FindRow(0), nullptr);
  EXPECT_EQ(rows.FindRow(1), nullptr);
  EXPECT_NE(rows.FindRow(1000), nullptr);
}

}  // namespace
