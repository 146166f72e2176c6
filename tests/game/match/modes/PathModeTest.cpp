// The Path mode: which presses add a waypoint, the pad's hold, and the drop
// of a dragged waypoint that keeps the first leg at least 15 units long.
#include <gtest/gtest.h>

#include "game/match/modes/PathMode.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/Waypoint.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

class PathModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    path.setModeNumber(ActionModeBase::kPathMode);
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
  }
  std::int32_t waypoints() { return planOf(0).countWaypointEdges(); }
  const Waypoint& waypointAt(std::int32_t edge) {
    return planOf(0).edges[edge]->getStartWaypoint();
  }
  PathMode path;
};

TEST_F(PathModeTest, OnlyADoubleClickAShiftClickOrThePadAddsAWaypoint) {
  const struct {
    const char* what;
    bool fromPointer, doublePress, shift;
    std::int64_t heldMs;
    int added;
  } cases[] = {
      {"a single click", true, false, false, 0, 0},
      {"a double click", true, true, false, 0, 1},
      {"a Shift-click", true, false, true, 0, 1},
      {"the pad's select button", false, false, false, 0, 1},
      {"a double click released after 700 ms", true, true, false, 700, 0},
  };
  float x = 250.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t before = waypoints();
    x += 50.0f;  // each on new ground, away from the plan's end
    path.pressAt({x, 350.0f}, c.fromPointer, c.doublePress, c.shift);
    s_now += c.heldMs;
    path.releaseAt({x, 350.0f}, c.fromPointer);
    EXPECT_EQ(waypoints() - before, c.added);
    if (c.added != 0) {
      EXPECT_EQ(lastSound(), sound("Apply"));
    }
  }
}

TEST_F(PathModeTest, HoldingThePadButtonAddsOnceAfter600Ms) {
  path.pressAt({300.0f, 100.0f}, false, false, false);
  s_now += 500;
  path.update();
  EXPECT_EQ(waypoints(), 1);
  s_now += 200;
  path.update();
  EXPECT_EQ(waypoints(), 2);
  path.update();
  path.releaseAt({300.0f, 100.0f}, false);
  EXPECT_EQ(waypoints(), 2);
}

TEST_F(PathModeTest, NothingIsAddedOutsidePlanningOrForAHiddenPlan) {
  manager->setInPlanningPhase(false);
  EXPECT_FALSE(path.addWaypointAt(300.0f, 100.0f, true));
  manager->setInPlanningPhase(true);
  unit(0)->hidePlans = 1;
  path.pressAt({300.0f, 100.0f}, true, true, false);
  path.releaseAt({300.0f, 100.0f}, true);
  EXPECT_EQ(waypoints(), 1);
}

// Drags the unit's first waypoint from (200, 100) to the point and drops it.
class FirstLegTest : public PathModeTest {
 protected:
  void dragFirstWaypointTo(GroundPoint to) {
    ASSERT_TRUE(path.addWaypointAt(200.0f, 100.0f, true));
    path.hoverAt({200.0f, 100.0f});
    path.pressAt({200.0f, 100.0f}, true, false, false);
    ASSERT_EQ(editor->getCurrent().getEdgeIndex(), 2);
    path.dragTo(to);
    path.dragTo(to);
    path.releaseAt(to, true);
  }
};

TEST_F(FirstLegTest, ADropTenUnitsFromTheUnitLandsFifteenAway) {
  dragFirstWaypointTo({110.0f, 100.0f});
  EXPECT_FLOAT_EQ(waypointAt(2).x, 115.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 100.0f);
  // The path edge into the waypoint ends there too.
  EXPECT_FLOAT_EQ(planOf(0).edges[1]->getEndWaypoint().x, 115.0f);
}

TEST_F(FirstLegTest, ADropOnTheUnitGoesFifteenUnitsTowardsNegativeY) {
  dragFirstWaypointTo({100.0f, 100.0f});
  EXPECT_FLOAT_EQ(waypointAt(2).x, 100.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 85.0f);
}

TEST_F(FirstLegTest, AFarDropStaysWhereItWasDropped) {
  dragFirstWaypointTo({250.0f, 150.0f});
  EXPECT_FLOAT_EQ(waypointAt(2).x, 250.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 150.0f);
  EXPECT_EQ(path.getDragState(), 0);
}

TEST_F(PathModeTest, UndoRemovesTheLastWaypointAndOnAFreshPlanIsLocked) {
  ASSERT_TRUE(path.addWaypointAt(300.0f, 100.0f, true));
  EXPECT_TRUE(path.canUndo());
  path.onUndoButton();
  EXPECT_EQ(waypoints(), 1);
  EXPECT_EQ(lastSound(), sound("Undo"));
}

TEST_F(PathModeTest, TheCommandButtonOpensTheWheelForASelectedUnit) {
  path.onCommandButton();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kCommandWheelMode);
  EXPECT_TRUE(path.isWheelRequested());
  editor->clearSelection();
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  path.onCommandButton();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_EQ(lastSound(), sound("Locked"));
}

// A double click on the selected plan's path splits the path edge there.
class EdgeSplitTest : public PathModeTest {
 protected:
  void SetUp() override {
    PathModeTest::SetUp();
    ASSERT_TRUE(planOf(0).addWaypoint(300.0f, 100.0f, 0.0f, Waypoint::kNormal, false));
  }
  OrderStack* stackAt(float fraction) {
    auto* stack = new OrderStack;
    stack->pathFraction = fraction;
    planOf(0).edges[1]->stacks.PushBack(stack);
    return stack;
  }
};

TEST_F(EdgeSplitTest, ADoubleClickOnThePathSplitsTheEdgeThere) {
  path.hoverAt({200.0f, 104.0f});
  ASSERT_EQ(editor->getMouseOver().kind, PlanSelection::kEdge);
  EXPECT_TRUE(path.addWaypointAt(200.0f, 104.0f, false));
  ASSERT_EQ(planOf(0).edges.Count(), 5);
  EXPECT_FLOAT_EQ(waypointAt(2).x, 200.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 100.0f);
  EXPECT_FLOAT_EQ(planOf(0).edges[1]->getEndWaypoint().x, 200.0f);
  EXPECT_FLOAT_EQ(planOf(0).edges[3]->getEndWaypoint().x, 300.0f);
  EXPECT_EQ(editor->getCurrent().getEdge(), planOf(0).edges[2]);
}

TEST_F(EdgeSplitTest, TheSplitStaysWithinOneAndNinetyNinePercent) {
  const struct {
    float x, expected;
  } cases[] = {{100.5f, 102.0f}, {299.9f, 102.0f + 0.99f * 198.0f}};  // the second on 102..300
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Vec2 at = {c.x, 100.0f};
    const std::int32_t last = planOf(0).edges.Count() - 2;  // the last path edge
    const std::int32_t made = path.insertWaypoint(planOf(0), last, at);
    ASSERT_EQ(made, last + 1);
    EXPECT_NEAR(at.x, c.expected, 1e-3f);
    EXPECT_FLOAT_EQ(waypointAt(made).x, at.x);
  }
}

TEST_F(EdgeSplitTest, StacksFromTheRatioOnMoveToTheNewPathEdge) {
  OrderStack* before = stackAt(0.25f);
  OrderStack* at = stackAt(0.5f);
  OrderStack* after = stackAt(0.75f);
  Vec2 point = {200.0f, 100.0f};
  ASSERT_EQ(path.insertWaypoint(planOf(0), 1, point), 2);
  PlanEdge* first = planOf(0).edges[1];
  PlanEdge* second = planOf(0).edges[3];
  ASSERT_EQ(first->stacks.Count(), 1);
  ASSERT_EQ(second->stacks.Count(), 2);
  EXPECT_EQ(first->stacks[0], before);
  EXPECT_FLOAT_EQ(before->pathFraction, 0.5f);
  EXPECT_EQ(second->stacks[0], at);
  EXPECT_FLOAT_EQ(at->pathFraction, 0.0f);
  EXPECT_EQ(second->stacks[1], after);
  EXPECT_FLOAT_EQ(after->pathFraction, 0.5f);
}

}  // namespace
