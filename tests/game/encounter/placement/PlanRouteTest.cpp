/*
 * Drives the script calls that lead a unit's plan around walls and append prepared splits to it,
 * then reads the resulting edges. The fixture puts one sniper at (200, 400), left of a wall that
 * covers x 400 to 420 and y 100 to 700. Waypoints sit at the even edge indexes with a path between
 * them, so a new plan has one edge and each waypoint adds two. Each test runs preGenStage after
 * its walls, zones and splits are in place and before the first routing or split call.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

class PlanRouteTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    sniper = registerType("Sniper");
    addZone("gameZone", {0, 0, 1000, 1000});
    addWall({400, 100, 20, 600});
    unitId = encounter().addUnit(200, 400, 1, sniper, "");
  }
  Plan& plan() { return *encounter().getPlayerEntries()[0]->plan; }
  // Every leg between consecutive waypoints keeps its corridor clear.
  void expectWalkable() {
    // A local world borrows the encounter's walls for the check. Its own wall set is deleted by
    // hand once the link replaces it, and the link is cleared at the end because the walls still
    // belong to the encounter.
    WorldState world;
    WallSet* own = world.getWalls();
    world.setWallsLink(&encounter().getWalls());
    delete own;
    // Starts at the second waypoint, index 2, and compares it with the one two edges back. A plan
    // of one edge therefore checks nothing, so callers assert the edge count first.
    for (std::int32_t i = 2; i < plan().edges.Count(); i += 2) {
      const Waypoint& a = plan().edges[i - 2]->getStartWaypoint();
      const Waypoint& b = plan().edges[i]->getStartWaypoint();
      EXPECT_TRUE(world.isSegmentClear(a.x, a.y, b.x, b.y, false)) << i;
    }
    world.setWallsLink(nullptr);
  }
  std::string id() const { return std::to_string(unitId); }
  std::string holderId() const { return std::to_string(holder->getId()); }

  PlayerData* sniper = nullptr;
  std::int32_t unitId = 0;
};

TEST_F(PlanRouteTest, NavigatingGoesAroundTheWallOverThePathersGraph) {
  Con::executef(holder, "preGenStage");
  Con::executef("planNavigateTo", holderId(), id(), "600", "400");
  // A straight move would give exactly three edges: start, path, goal. More than three proves that
  // a waypoint was put in between.
  ASSERT_GT(plan().edges.Count(), 3);
  const Waypoint& end = plan().edges[plan().edges.Count() - 1]->getStartWaypoint();
  EXPECT_FLOAT_EQ(end.x, 600.0f);
  EXPECT_FLOAT_EQ(end.y, 400.0f);
  expectWalkable();
}

TEST_F(PlanRouteTest, AGoalWithoutARouteLeavesThePlanAsItWas) {
  // A closed box around the goal.
  addWall({750, 750, 100, 10});
  addWall({750, 840, 100, 10});
  // The side walls run from y 760 to 840 and meet the top and bottom walls, so no gap is left to
  // (800, 800).
  addWall({750, 760, 10, 80});
  addWall({840, 760, 10, 80});
  Con::executef(holder, "preGenStage");
  Con::executef("planNavigateTo", holderId(), id(), "800", "800");
  EXPECT_EQ(plan().edges.Count(), 1);
  // An unknown unit changes nothing either.
  Con::executef("planNavigateTo", holderId(), "999", "300", "400");
  EXPECT_EQ(plan().edges.Count(), 1);
}

TEST_F(PlanRouteTest, MakingPathsValidInsertsTheDetourAndLeavesClearLegs) {
  // The leg from (200, 400) to (300, 400) ends before the wall at x 400.
  plan().addWaypoint(300, 400, 0.0f, Waypoint::kNormal, false);
  Con::executef(holder, "preGenStage");
  Con::executef(holder, "makeAllPathsValid");
  EXPECT_EQ(plan().edges.Count(), 3);  // the leg is clear: unchanged
  plan().addWaypoint(600, 400, 0.0f, Waypoint::kNormal, false);
  Con::executef(holder, "makeAllPathsValid");
  // Three waypoints without a detour make five edges. The leg from x 300 to 600 crosses the wall,
  // so the repaired plan must have more.
  ASSERT_GT(plan().edges.Count(), 5);
  const Waypoint& end = plan().edges[plan().edges.Count() - 1]->getStartWaypoint();
  EXPECT_FLOAT_EQ(end.x, 600.0f);
  expectWalkable();
}

TEST_F(PlanRouteTest, SplitEntriesReadAndAppendTheSelectedSplit) {
  addZone("hotspot*a*1", {600, 300, 100, 100});
  Plan* split = PlanEditor::newPlanAt(650, 350);
  split->name = StringTable::insert("s*ATTACK*1");
  encounter().getSplits().push_back(split);
  Con::executef(holder, "preGenStage");
  EXPECT_STREQ(Con::executef(holder, "getSplitStartPos", "0", "ATTACK", "0"), "650 350");
  // With either number changed from 0 no split is selected, and the answer is an empty string.
  EXPECT_STREQ(Con::executef(holder, "getSplitStartPos", "0", "ATTACK", "1"), "");
  EXPECT_STREQ(Con::executef(holder, "getSplitStartPos", "5", "ATTACK", "0"), "");
  EXPECT_STREQ(Con::executef(holder, "getSplitDucks", "0", "ATTACK", "0"), "0");
  Con::executef(holder, "planSendUnitToStartOfSplit", id(), "0", "ATTACK", "0");
  ASSERT_GT(plan().edges.Count(), 3);
  expectWalkable();
  const std::int32_t before = plan().edges.Count();
  // The lower-case word still finds the split named with ATTACK, so case does not matter.
  Con::executef(holder, "planAddSplit", id(), "0", "attack", "0");
  EXPECT_EQ(plan().edges.Count(), before + 2);  // the bridge and the split's waypoint
}

TEST_F(PlanRouteTest, ASplitsFirstAimGivesItsHeadingAndADuckIsSeen) {
  addZone("hotspot*a*1", {600, 300, 100, 100});
  Plan* split = PlanEditor::newPlanAt(650, 350);
  split->name = StringTable::insert("s*DEPLOY*1");
  auto* stack = new OrderStack;
  // A relative aim is an offset from where the unit stands: (100, 0) points along positive x,
  // which reads as a heading of 90.
  auto* aim = new MoveAimOrder(100.0f, 0.0f, false);
  aim->relative = 1;
  stack->orders.PushBack(aim);
  stack->orders.PushBack(new DuckOrder);
  split->edges[0]->stacks.PushBack(stack);
  encounter().getSplits().push_back(split);
  Con::executef(holder, "preGenStage");
  EXPECT_STREQ(Con::executef(holder, "getSplitAimAngle", "0", "DEPLOY", "0"), "90");
  EXPECT_STREQ(Con::executef(holder, "getSplitDucks", "0", "DEPLOY", "0"), "1");
  // With no ATTACK split the angle reads 0, not an empty string.
  EXPECT_STREQ(Con::executef(holder, "getSplitAimAngle", "0", "ATTACK", "0"), "0");
}

}  // namespace
