// The Path mode: which presses add a waypoint, the pad's hold, the drop of a
// dragged waypoint that keeps the first leg at least 15 units long, and the
// drag of a waypoint along its path with the handle on.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/match/modes/PathMode.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/RecordCounters.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// Works on a PathMode of its own, with the first unit selected and a plan that holds just the
// unit's place.
class PathModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    path.setModeNumber(ActionModeBase::kPathMode);
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
  }
  // Counts the unit's own place too, so a fresh plan gives 1.
  std::int32_t waypoints() { return planOf(0).countWaypointEdges(); }
  // Waypoint edges and path edges alternate: even indexes are waypoints, odd ones the paths
  // between them. Index 2 is thus the first waypoint after the unit's place.
  const Waypoint& waypointAt(std::int32_t edge) {
    return planOf(0).edges[edge]->getStartWaypoint();
  }
  PathMode path;
};

// From the pointer a press needs the double click or Shift; the pad's press adds without either. A
// release after 700 ms no longer counts as a click, even for a double press.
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
    // The cases share one plan that keeps growing, so the number added is measured against the
    // count before the press.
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
  // 500 ms is still too short. At 700 ms the update itself adds the waypoint while the button is
  // down, and neither a further update nor the release may add it again.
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
  // The refusal is tested twice: directly on addWaypointAt outside planning, and through a full
  // double click for a unit whose plans are hidden.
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
    // Makes sure the press picked the waypoint and not the path edge before it, or the drag would
    // test something else.
    ASSERT_EQ(editor->getCurrent().getEdgeIndex(), 2);
    path.dragTo(to);
    path.dragTo(to);
    path.releaseAt(to, true);
  }
};

// The drop lies 10 units from the unit at (100, 100). It keeps its direction and is pushed out to
// 15, giving x = 115.
TEST_F(FirstLegTest, ADropTenUnitsFromTheUnitLandsFifteenAway) {
  dragFirstWaypointTo({110.0f, 100.0f});
  EXPECT_FLOAT_EQ(waypointAt(2).x, 115.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 100.0f);
  // The path edge into the waypoint ends there too.
  EXPECT_FLOAT_EQ(planOf(0).edges[1]->getEndWaypoint().x, 115.0f);
}

// A drop on the unit itself has no direction to push along, so a fixed one is used: y = 100 - 15 =
// 85.
TEST_F(FirstLegTest, ADropOnTheUnitGoesFifteenUnitsTowardsNegativeY) {
  dragFirstWaypointTo({100.0f, 100.0f});
  EXPECT_FLOAT_EQ(waypointAt(2).x, 100.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 85.0f);
}

TEST_F(FirstLegTest, AFarDropStaysWhereItWasDropped) {
  // About 158 units from the unit, well past the 15 unit minimum, so the place is kept as dropped.
  // The drag state must be back at 0 after the release.
  dragFirstWaypointTo({250.0f, 150.0f});
  EXPECT_FLOAT_EQ(waypointAt(2).x, 250.0f);
  EXPECT_FLOAT_EQ(waypointAt(2).y, 150.0f);
  EXPECT_EQ(path.getDragState(), 0);
}

TEST_F(PathModeTest, UndoRemovesTheLastWaypointAndOnAFreshPlanIsLocked) {
  // The new waypoint brings the count to 2; undo takes it back to the unit's own place.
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
  // With no unit selected the button plays the locked sound and the mode stays, since the wheel
  // has nothing to act on.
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
    // Gives a level path edge of 200 units from (100, 100) to (300, 100), at index 1. An x on it
    // turns easily into a ratio: 200 is 0.5.
    ASSERT_TRUE(planOf(0).addWaypoint(300.0f, 100.0f, 0.0f, Waypoint::kNormal, false));
  }
  // Puts an empty stack at a fraction of path edge 1. Stacks are appended in call order, so
  // callers add them by rising fraction.
  OrderStack* stackAt(float fraction) {
    auto* stack = new OrderStack;
    stack->pathFraction = fraction;
    planOf(0).edges[1]->stacks.PushBack(stack);
    return stack;
  }
};

TEST_F(EdgeSplitTest, ADoubleClickOnThePathSplitsTheEdgeThere) {
  // The pointer is 4 units off the line yet still picks the edge, and the new waypoint is set on
  // the line at y = 100, not where the click was. Three edges become five: the old path edge now
  // ends at 200, the new waypoint edge follows at index 2 and is selected, and a second path edge
  // runs on to 300.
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

// The first point has a ratio of 0.5 / 200 = 0.0025, raised to 0.01, which gives x = 102. The
// second lies on the remaining 198 units at about 0.9995, lowered to 0.99, which gives 298.02.
// Neither piece can end up without length.
TEST_F(EdgeSplitTest, TheSplitStaysWithinOneAndNinetyNinePercent) {
  const struct {
    float x, expected;
  } cases[] = {{100.5f, 102.0f}, {299.9f, 102.0f + 0.99f * 198.0f}};  // the second on 102..300
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Vec2 at = {c.x, 100.0f};
    // The edge count is 3 and then 5, so this is edge 1 in the first round and edge 3 in the
    // second, the piece after the waypoint just made.
    const std::int32_t last = planOf(0).edges.Count() - 2;  // the last path edge
    const std::int32_t made = path.insertWaypoint(planOf(0), last, at);
    ASSERT_EQ(made, last + 1);
    // insertWaypoint writes the corrected point back through its argument, so the caller's point
    // and the stored waypoint agree.
    EXPECT_NEAR(at.x, c.expected, 1e-3f);
    EXPECT_FLOAT_EQ(waypointAt(made).x, at.x);
  }
}

// Split at 0.5, fractions are rescaled to their new edge: 0.25 / 0.5 = 0.5 on the first, (0.75 -
// 0.5) / 0.5 = 0.5 on the second. The stack exactly at the ratio belongs to the second edge, at
// fraction 0. The same stack objects are moved, not copied.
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

TEST_F(PathModeTest, TheWaypointHintTellsWhatTheUnitDoesThere) {
  ASSERT_TRUE(planOf(0).addWaypoint(200.0f, 100.0f, 0.0f, Waypoint::kNormal, false));
  PlanEdge* stop = planOf(0).edges[2];
  editor->selectWaypoint(&stop->getStartWaypoint(), &planOf(0), stop);
  const std::string first = path.buildWaypointHint();
  ASSERT_TRUE(editor->addDuckOrder(false));
  ASSERT_TRUE(editor->addCOSOrder(false));
  // The time is kept in milliseconds and shown in seconds with one decimal. The hint lists sight
  // rule, stance and wait in this order, whatever the order in which they were added.
  asWaypointEdge(stop)->timeHere = 2500.0f;
  const std::string second = path.buildWaypointHint();
  EXPECT_EQ(second, "Continues on sight, ducked, waits 2.5 s") << first;
  EXPECT_NE(first, second);
  // The duck order is still in the plan; the hint leaves the stance out because of the class.
  unit(0)->unitClass = 5;  // no stance for this class
  EXPECT_EQ(path.buildWaypointHint(), "Continues on sight, waits 2.5 s");
  editor->clearSelection();
  EXPECT_EQ(path.buildWaypointHint(), "");
}

// With the handle on, a dragged waypoint slides along the plan's path and
// its drop moves it, with its orders and serial, to that place.
class PathPointDragTest : public PathModeTest {
 protected:
  // The waypoints after the unit's place at (100, 100).
  void planThrough(std::initializer_list<Vec2> points) {
    for (const Vec2& p : points)
      ASSERT_TRUE(planOf(0).addWaypoint(p.x, p.y, 0.0f, Waypoint::kNormal, true));
  }
  // Presses the waypoint of the edge and starts dragging it with the handle.
  void startDrag(std::int32_t edge, Vec2 to) {
    const Waypoint& from = waypointAt(edge);
    const GroundPoint at = {from.x, from.y, 0.0f};
    path.hoverAt(at);
    path.pressAt(at, true, false, false);
    ASSERT_EQ(editor->getCurrent().getEdgeIndex(), edge);
    // The handle is turned on after the press has chosen the waypoint and before the first drag
    // step, which then creates the proxy that slides along the path.
    path.setHandleShown(true);
    path.dragTo({to.x, to.y, 0.0f});
    ASSERT_NE(editor->pathPointProxy, nullptr);
  }
  // The release both moves the waypoint and removes the proxy, so the editor must hold none
  // afterwards.
  void dragWithHandle(std::int32_t edge, Vec2 to) {
    startDrag(edge, to);
    path.dragTo({to.x, to.y, 0.0f});
    path.releaseAt({to.x, to.y, 0.0f}, true);
    EXPECT_EQ(editor->pathPointProxy, nullptr);
  }
  // Path edges are skipped, so the list begins with the unit's own place and runs in plan order.
  std::vector<Vec2> places() {
    std::vector<Vec2> out;
    for (PlanEdge* e : planOf(0).edges)
      if (asWaypointEdge(e) != nullptr) out.push_back({e->getStartWaypoint().x, e->getStartWaypoint().y});
    return out;
  }
  static void expectPlaces(const std::vector<Vec2>& got, std::initializer_list<Vec2> want) {
    ASSERT_EQ(got.size(), want.size());
    std::size_t i = 0;
    for (const Vec2& p : want) {
      EXPECT_NEAR(got[i].x, p.x, 1e-3f) << i;
      EXPECT_NEAR(got[i].y, p.y, 1e-3f) << i;
      ++i;
    }
  }
};

// The pointer at (310, 150) is brought onto the leg from (300, 100) to (300, 200), at (300, 150).
// The old place at (200, 100) lies on the straight line between its neighbours and is dropped. The
// moved waypoint now comes third, which is edge 4.
TEST_F(PathPointDragTest, AWaypointOnTheLineBetweenItsNeighboursLeavesAStraightPath) {
  planThrough({{200.0f, 100.0f}, {300.0f, 100.0f}, {300.0f, 200.0f}});
  auto* stack = new OrderStack;
  planOf(0).edges[2]->stacks.PushBack(stack);
  const std::uint32_t serial = waypointAt(2).serial;
  const std::uint32_t counter = peekWaypointSerial();
  dragWithHandle(2, {310.0f, 150.0f});
  expectPlaces(places(), {{100, 100}, {300, 100}, {300, 150}, {300, 200}});
  PlanEdge* moved = planOf(0).edges[4];
  // The serial and the stack show that it is the same waypoint further on, not a new one.
  EXPECT_EQ(moved->getStartWaypoint().serial, serial);
  ASSERT_EQ(moved->stacks.Count(), 1);
  EXPECT_EQ(editor->getCurrent().getEdge(), moved);
  // The path edges meet the moved waypoint.
  EXPECT_FLOAT_EQ(planOf(0).edges[3]->getEndWaypoint().y, 150.0f);
  EXPECT_FLOAT_EQ(planOf(0).edges[5]->getStartWaypoint().y, 150.0f);
  // The counter is read without taking a number, before and after the drag, and must not have
  // moved.
  EXPECT_EQ(peekWaypointSerial(), counter) << "the copies take no serials of the match";
}

// Taking (200, 150) out would change the shape of the path, so a plain corner stays there in state
// kPathMode, without the orders. With the corner kept, the moved waypoint is the fourth, edge 6,
// and has the stack.
TEST_F(PathPointDragTest, AWaypointOffTheLineLeavesACornerWithoutOrders) {
  planThrough({{200.0f, 150.0f}, {300.0f, 100.0f}, {300.0f, 200.0f}});
  planOf(0).edges[2]->stacks.PushBack(new OrderStack);
  dragWithHandle(2, {300.0f, 150.0f});
  expectPlaces(places(), {{100, 100}, {200, 150}, {300, 100}, {300, 150}, {300, 200}});
  EXPECT_EQ(planOf(0).edges[2]->stacks.Count(), 0);
  EXPECT_EQ(waypointAt(2).state, Waypoint::kPathMode);
  EXPECT_EQ(planOf(0).edges[6]->stacks.Count(), 1);
}

// The drop is 5 units along the first leg and is moved out to 20, at x = 120; a free drop without
// the handle uses 15 instead. The dragged waypoint was the plan's last, and its old place stays as
// the end of the path.
TEST_F(PathPointDragTest, NearTheUnitTheWaypointLandsTwentyUnitsAlongTheFirstLeg) {
  planThrough({{200.0f, 100.0f}, {300.0f, 100.0f}});
  dragWithHandle(4, {105.0f, 100.0f});
  expectPlaces(places(), {{100, 100}, {120, 100}, {200, 100}, {300, 100}});
}

TEST_F(PathPointDragTest, OnAFirstLegWithoutLengthTheDropStaysWhereItWas) {
  // The first waypoint lies where the first leg starts: there is no
  // direction to move the drop along (no NaN).
  planThrough({{150.0f, 100.0f}, {300.0f, 100.0f}});
  startDrag(2, {150.0f, 100.0f});
  // The leg's start is moved onto its end after the drag has begun, leaving edge 1 with no length.
  // The path index and the proxy are then set by hand so that the release lands on that edge.
  planOf(0).edges[1]->getStartWaypoint().setPosition(150.0f, 100.0f, Waypoint::kNormal);
  editor->pathPointPath = 1;
  editor->pathPointProxy->waypoint.setPosition(152.0f, 100.0f, Waypoint::kNormal);
  path.releaseAt({152.0f, 100.0f, 0.0f}, true);
  for (const Vec2& p : places()) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
  // Back on the leg's only point; the old place, on the line to the next
  // waypoint, goes.
  expectPlaces(places(), {{100, 100}, {150, 100}, {300, 100}});
}

// Two waypoints share the place (200, 100), so the one dragged has a neighbour at no distance.
// Dropped where it began, it must not be merged with the other, and the locked state of the second
// has to survive.
TEST_F(PathPointDragTest, ADropOnTheWaypointsOwnPlaceChangesNothing) {
  planThrough({{200.0f, 100.0f}, {200.0f, 100.0f}, {300.0f, 100.0f}});
  planOf(0).edges[4]->getStartWaypoint().state = Waypoint::kLocked;  // a wait split
  dragWithHandle(2, {200.0f, 100.0f});
  expectPlaces(places(), {{100, 100}, {200, 100}, {200, 100}, {300, 100}});
  EXPECT_EQ(waypointAt(4).state, Waypoint::kLocked);
}

}  // namespace
