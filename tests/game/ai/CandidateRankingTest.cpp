// The orders of judged candidates: ranking by descending score with the
// first of equals kept first, and the spreading of the per-unit lists so
// that the plans at one position end apart.
#include "game/ai/CandidateRanking.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"

namespace {

TEST(CandidateRankingTest, AnEqualScoreGoesBehindTheEntriesBeforeIt) {
  struct Case {
    float perUnitTotal;
    std::int32_t expectedFirst;
  };
  // The single indices total 1, 2 and 2; a combination of per-unit lists
  // (10000 + k) comes first only when its total is strictly greater.
  const Case cases[] = {{1.5f, 1}, {2.0f, 1}, {2.0001f, 10000}};
  for (const Case& c : cases) {
    std::vector<std::int32_t> ids;
    std::vector<float> totals;
    insertByDescendingScore(ids, totals, 0, 1.0f);
    insertByDescendingScore(ids, totals, 1, 2.0f);
    insertByDescendingScore(ids, totals, 2, 2.0f);
    insertByDescendingScore(ids, totals, 10000, c.perUnitTotal);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], c.expectedFirst) << c.perUnitTotal;
    for (std::size_t i = 1; i < totals.size(); ++i) EXPECT_GE(totals[i - 1], totals[i]);
  }
}

Plan* planEndingAt(float x, float y) {
  Plan* plan = PlanEditor::newPlanAt(0.0f, 0.0f);
  plan->addWaypoint(x, y, 0.0f, Waypoint::kNormal, true);
  return plan;
}

std::unique_ptr<UnitCandidates> record(std::int32_t id, const std::vector<Vec2>& ends) {
  auto out = std::make_unique<UnitCandidates>();
  out->unitId = id;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    out->plans.push_back(planEndingAt(ends[i].x, ends[i].y));
    out->scores.push_back(static_cast<float>(ends.size() - i));
  }
  return out;
}

Vec2 endOf(const Plan* plan) {
  const Waypoint& end = plan->edges.Back()->getEndWaypoint();
  return {end.x, end.y};
}

TEST(CandidateRankingTest, PlansAtOnePositionEndAtLeastTheSpreadApart) {
  struct Case {
    const char* what;
    std::vector<Vec2> first;
    std::vector<Vec2> second;
    Vec2 expectedFirst;
    Vec2 expectedSecond;
  };
  const Case cases[] = {
      // Squared distance 18 is apart; nothing moves.
      {"at squared distance 18", {{0, 0}, {100, 0}}, {{3, 3}, {50, 50}}, {0, 0}, {3, 3}},
      // 17.41: the first record takes its next plan that ends apart.
      {"under squared distance 18", {{0, 0}, {100, 0}}, {{3, 2.9f}, {50, 50}}, {100, 0}, {3, 2.9f}},
      // No plan of either qualifies: the orders stay.
      {"none qualifies", {{0, 0}, {1, 1}}, {{3, 2.9f}}, {0, 0}, {3, 2.9f}},
  };
  for (const Case& c : cases) {
    CandidateList lists;
    lists.push_back(record(1, c.first));
    lists.push_back(record(2, c.second));
    spreadPlanEnds(lists, 0);
    EXPECT_FLOAT_EQ(endOf(lists[0]->plans[0]).x, c.expectedFirst.x) << c.what;
    EXPECT_FLOAT_EQ(endOf(lists[0]->plans[0]).y, c.expectedFirst.y) << c.what;
    EXPECT_FLOAT_EQ(endOf(lists[1]->plans[0]).x, c.expectedSecond.x) << c.what;
    EXPECT_FLOAT_EQ(endOf(lists[1]->plans[0]).y, c.expectedSecond.y) << c.what;
  }
}

TEST(CandidateRankingTest, ASwappedPlanTakesItsScoreAlong) {
  CandidateList lists;
  lists.push_back(record(1, {{0, 0}, {100, 0}}));
  lists.push_back(record(2, {{1, 1}}));
  spreadPlanEnds(lists, 0);
  EXPECT_FLOAT_EQ(endOf(lists[0]->plans[0]).x, 100.0f);
  EXPECT_FLOAT_EQ(lists[0]->scores[0], 1.0f);
  EXPECT_FLOAT_EQ(lists[0]->scores[1], 2.0f);
}

TEST(CandidateRankingTest, PositionsBeyondAListAreLeftAlone) {
  CandidateList lists;
  lists.push_back(record(1, {{0, 0}, {100, 0}, {200, 0}}));
  lists.push_back(record(2, {{1, 1}}));
  spreadPlanEnds(lists, 1);
  // Position 1 of the second record does not exist, so nothing constrains
  // the first record there.
  EXPECT_FLOAT_EQ(endOf(lists[0]->plans[1]).x, 100.0f);
  EXPECT_EQ(lists[1]->plans.size(), 1u);
}

}  // namespace
