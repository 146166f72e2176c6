// Building and editing plans: waypoints appended, inserted and taken back,
// the plan cut at the unit and moved; orders placed, deleted and searched;
// places compared and plans matched.
#include <gtest/gtest.h>

#include "game/orders/MovementOrders.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/SpawnerOrder.h"
#include "tests/game/orders/PlanUnitSupport.h"

namespace {

using PlanEditingTest = PlanUnitTest;

// Nothing checks the indexes or the edge, stack and order behind them, so a test asserts the
// counts first where an edit could have left fewer than it reads.
std::int32_t codeAt(const Plan& plan, int edge, int stack, int order) {
  return plan.edges[edge]->stacks[stack]->orders[order]->typeCode;
}

TEST_F(PlanEditingTest, AddingWaypoints) {
  Plan plan;
  // Refused calls return false and leave the plan as it was, so the return value and the edge
  // count are checked together.
  EXPECT_TRUE(plan.addWaypoint(10.0f, 20.0f, 500.0f, Waypoint::kNormal, false));
  ASSERT_EQ(plan.edges.Count(), 1);
  EXPECT_NE(asWaypointEdge(plan.edges[0]), nullptr);
  // The first waypoint takes no wait.
  EXPECT_EQ(asWaypointEdge(plan.edges[0])->timeHere, 0.0f);
  // The point equals the last waypoint and the final argument is false, so the call is refused.
  // The same point with true, just below, is taken and gets a path edge of no length before it.
  EXPECT_FALSE(plan.addWaypoint(10.0f, 20.0f, 0.0f, Waypoint::kNormal, false));
  EXPECT_EQ(plan.edges.Count(), 1);
  EXPECT_TRUE(plan.addWaypoint(10.0f, 20.0f, 0.0f, Waypoint::kNormal, true));
  EXPECT_TRUE(plan.addWaypoint(50.0f, 20.0f, 250.0f, Waypoint::kIntermediate, false));
  // The first waypoint gives one edge, and each later one adds a path edge and a waypoint edge: 1
  // + 2 + 2 = 5. Waypoints therefore stand at the even indexes 0, 2 and 4, and path edges at 1 and
  // 3.
  ASSERT_EQ(plan.edges.Count(), 5);
  const PathEdge* leg = asPathEdge(plan.edges[3]);
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->start.x, 10.0f);
  EXPECT_EQ(leg->end.x, 50.0f);
  const WaypointEdge* last = asWaypointEdge(plan.edges[4]);
  EXPECT_EQ(last->waypoint.x, 50.0f);
  EXPECT_EQ(last->waypoint.state, Waypoint::kIntermediate);
  // Unlike the first waypoint, a later one keeps the wait it was given.
  EXPECT_EQ(last->timeHere, 250.0f);
  EXPECT_EQ(plan.countWaypointEdges(), 3);
}

// The limit bites here once the plan is the editor's selection, and it moves with the unit. The
// unit's progress record must exist before the last call, which is why the plan is given to a unit
// first.
TEST_F(PlanEditingTest, AFullSelectedPlanTakesNoWaypoint) {
  // The plan goes to the unit below and the test doesn't release it; tests that keep a plan to
  // themselves end with release().
  Plan* plan = new Plan;
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(plan->addWaypoint(static_cast<float>(i), 0.0f, 0.0f, Waypoint::kNormal, false));
  }
  // Fifty waypoints make 1 + 49 * 2 = 99 edges.
  ASSERT_EQ(plan->edges.Count(), 99);
  PlanEditor::Selection selection;
  selection.unit = unit;
  selection.plan = plan;
  manager->getOwnPlanEditor()->select(selection);
  // One more waypoint still fits and brings the plan to 101 edges; the next call is refused.
  EXPECT_TRUE(plan->addWaypoint(100.0f, 0.0f, 0.0f, Waypoint::kNormal, false));
  EXPECT_FALSE(plan->addWaypoint(200.0f, 0.0f, 0.0f, Waypoint::kNormal, false));
  // Putting the unit on edge 2 lets the very call that was just refused succeed, so the room left
  // depends on the unit's place and not on the edge count alone.
  unit->getFirstPlanProgress()->edgeIndex = 2;
  EXPECT_TRUE(plan->addWaypoint(200.0f, 0.0f, 0.0f, Waypoint::kNormal, false));
}

// One call takes back one thing, the latest first: a wait on the last waypoint, then that waypoint
// with the path edge leading to it. The first waypoint itself stays, and only its stacks can go.
TEST_F(PlanEditingTest, TakingBackTheLastStep) {
  Plan plan;
  plan.addWaypoint(0.0f, 0.0f, 0.0f, Waypoint::kNormal, false);
  plan.addWaypoint(10.0f, 0.0f, 300.0f, Waypoint::kNormal, false);
  // The last waypoint has a wait of 300, so this call sets it to 0 and keeps the three edges. The
  // second call finds no wait left and removes two edges, 3 to 1.
  plan.deleteLastStep();
  ASSERT_EQ(plan.edges.Count(), 3);
  EXPECT_EQ(asWaypointEdge(plan.edges[2])->timeHere, 0.0f);
  plan.deleteLastStep();
  ASSERT_EQ(plan.edges.Count(), 1);
  addStack(plan.edges[0], 0.0f, -1.0f, {new DuckOrder});
  plan.deleteLastStep();
  ASSERT_EQ(plan.edges.Count(), 1);
  EXPECT_TRUE(plan.edges[0]->stacks.IsEmpty());
}

// The leg from (0, 0) to (100, 0) is cut in two at the new point. Both halves must meet there, so
// the first half's end, the new waypoint and the second half's start are checked to agree.
TEST_F(PlanEditingTest, InsertingAWaypointSplitsThePathEdge) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  plan->insertWaypoint(1, 40.0f, 30.0f);
  // One path edge is replaced by path, waypoint, path, so three edges become five.
  ASSERT_EQ(plan->edges.Count(), 5);
  EXPECT_EQ(asPathEdge(plan->edges[1])->end.x, 40.0f);
  const WaypointEdge* inserted = asWaypointEdge(plan->edges[2]);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->waypoint.y, 30.0f);
  EXPECT_EQ(inserted->waypoint.state, Waypoint::kIntermediate);
  const PathEdge* onward = asPathEdge(plan->edges[3]);
  ASSERT_NE(onward, nullptr);
  EXPECT_EQ(onward->start.x, 40.0f);
  EXPECT_EQ(onward->end.x, 100.0f);
  // Only a path edge followed by a waypoint edge is split.
  plan->insertWaypoint(0, 1.0f, 1.0f);
  // Edge 4 is the plan's last waypoint edge and edge 0 its first, so neither call changes the
  // count.
  plan->insertWaypoint(4, 1.0f, 1.0f);
  EXPECT_EQ(plan->edges.Count(), 5);
  plan->release();
}

// A path edge and the waypoint edges beside it describe the same points. Moving such a point once
// for each edge that refers to it would give 10 in place of 5, or 110 in place of 105.
TEST_F(PlanEditingTest, TranslatingMovesEveryWaypointOnce) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  plan->translate(5.0f, -2.0f);
  EXPECT_EQ(plan->edges[0]->getStartWaypoint().x, 5.0f);
  EXPECT_EQ(asPathEdge(plan->edges[1])->start.y, -2.0f);
  EXPECT_EQ(asPathEdge(plan->edges[1])->end.x, 105.0f);
  EXPECT_EQ(plan->edges[2]->getStartWaypoint().x, 105.0f);
  plan->deleteAllEdges();
  EXPECT_TRUE(plan->edges.IsEmpty());
  plan->release();
}

// The cut falls at the unit's time on the edge. A stack due exactly then (96) stays, the one at
// 300 goes, the wait shrinks from 400 to 96, and the path edge and last waypoint are dropped.
TEST_F(PlanEditingTest, CuttingOffOnAWaypointEdge) {
  Plan* plan = walkPlan(400.0f, 0.0f);
  addStack(plan->edges[0], 96.0f, -1.0f, {new DuckOrder});
  addStack(plan->edges[0], 300.0f, -1.0f, {new StandOrder});
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  progress.time = 96.0f;
  plan->cutOffAfter(progress, 0.0f, 0.0f);
  ASSERT_EQ(plan->edges.Count(), 1);
  const WaypointEdge* here = asWaypointEdge(plan->edges[0]);
  EXPECT_EQ(here->timeHere, 96.0f);
  ASSERT_EQ(here->stacks.Count(), 1);
  EXPECT_EQ(here->stacks[0]->waitTime, 96.0f);
}

TEST_F(PlanEditingTest, CuttingOffOnAPathEdge) {
  // Without a turn boundary the stacks beyond the cut go and the others are
  // scaled onto the shorter edge; the boundary's stack stays, at the end.
  struct Case {
    // Whether a turn boundary stands at 0.6, beyond the cut at 0.4.
    bool boundary;
    int stacks;
    // The duck order stands at 0.2 and the leg is cut at 0.4, so without a boundary its new place
    // is 0.2 / 0.4 = 0.5. With a boundary the fraction stays at 0.2.
    float firstFraction;
  };
  for (const Case c : {Case{false, 1, 0.5f}, Case{true, 2, 0.2f}}) {
    Plan* plan = walkPlan(0.0f, 200.0f);
    // This second leg brings the plan to five edges, so the count of 3 after the cut shows that
    // everything past the shortened leg's end has gone.
    plan->addWaypoint(100.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
    addStack(plan->edges[1], -1.0f, 0.2f, {new DuckOrder});
    if (c.boundary) addStack(plan->edges[1], -1.0f, 0.6f, {new TurnWaitOrder(4992.0f)});
    addStack(plan->edges[1], -1.0f, 0.8f, {new StandOrder});
    // A stack on the old end waypoint must not survive on the new one, which also loses the wait
    // of 200.
    addStack(plan->edges[2], 0.0f, -1.0f, {new DuckOrder});
    Player* unit = addUnit(1, 1, 40.0f, 0.0f, plan);
    PlanProgress& progress = *unit->getCurrentPlanProgress();
    progress.edgeIndex = 1;
    progress.fraction = 0.4f;
    plan->cutOffAfter(progress, 40.0f, 0.0f);
    ASSERT_EQ(plan->edges.Count(), 3);
    const PathEdge* leg = asPathEdge(plan->edges[1]);
    ASSERT_EQ(leg->stacks.Count(), c.stacks) << c.boundary;
    EXPECT_FLOAT_EQ(leg->stacks[0]->pathFraction, c.firstFraction) << c.boundary;
    if (c.boundary) {
      // The boundary's stack moves from 0.6 to the end of the shortened leg, and the plan's own
      // record of the boundary has to follow it.
      EXPECT_EQ(leg->stacks[1]->pathFraction, 1.0f);
      EXPECT_EQ(plan->turnBoundary.fraction, 1.0f);
    }
    EXPECT_EQ(leg->end.x, 40.0f);
    const WaypointEdge* end = asWaypointEdge(plan->edges[2]);
    EXPECT_EQ(end->waypoint.x, 40.0f);
    EXPECT_TRUE(end->stacks.IsEmpty());
    EXPECT_EQ(end->timeHere, 0.0f);
    // The unit stood at 0.4 of the old leg, which is now the end of the new one, so its record is
    // rewritten to match.
    EXPECT_EQ(progress.fraction, 1.0f);
    // The next round adds a unit with the same numbers, so this one is taken out first.
    world().clearUnits();
  }
}

// The unit is still at the start while the turn boundary lies two edges on. The plan is then kept
// up to the boundary, and the unit's record jumps ahead to wait on it.
TEST_F(PlanEditingTest, CuttingOffWaitsOnATurnBoundaryInALaterEdge) {
  Plan* plan = walkPlan(0.0f, 500.0f);
  // The pointer is kept because the checks below are for this very order, not for one of its type.
  auto* boundary = new TurnWaitOrder(4992.0f);
  addStack(plan->edges[2], 128.0f, -1.0f, {new DuckOrder, boundary, new StandOrder});
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  plan->cutOffAfter(progress, 0.0f, 0.0f);
  ASSERT_EQ(plan->edges.Count(), 3);
  EXPECT_EQ(progress.waiting, 1);
  EXPECT_EQ(progress.edgeIndex, 2);
  EXPECT_EQ(progress.waitingOrder, boundary);
  EXPECT_EQ(progress.time, 128.0f);
  // The boundary is the second order of the stack, so orderIndex must be 0: it names the last
  // order passed, and the one waited on is the next. The stand order behind the boundary is cut
  // off.
  const OrderStack& stack = *plan->edges[2]->stacks[0];
  ASSERT_EQ(stack.orders.Count(), 2);
  EXPECT_EQ(stack.orders[1], boundary);
  // The record addresses the order it waits on.
  EXPECT_EQ(stack.orders[progress.orderIndex + 1], boundary);
  // The wait is shortened from 500 to the boundary's time.
  EXPECT_EQ(asWaypointEdge(plan->edges[2])->timeHere, 128.0f);
}

// The cases run on one plan and build on each other, so their order matters. The stack at 100
// begins as duck, boundary, duck and holds five orders after the second case.
TEST_F(PlanEditingTest, PlacingOrdersOnAWaypointEdge) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  addStack(plan->edges[0], 100.0f, -1.0f, {new DuckOrder, new TurnWaitOrder(1.0f), new DuckOrder});
  PlanSelection place;
  place.setPlan(plan);
  place.setEdge(plan->edges[0]);
  struct Case {
    float time;
    bool atFront;
    // Stacks on the edge after this case, with the place of the new order in them below: first its
    // stack, then its index there.
    int stackCount;
    int stack;
    int index;
  };
  const Case cases[] = {
      {100.0f, false, 1, 0, 3},  // joins the stack of its time, at the end
      {100.0f, true, 1, 0, 2},   // at the front, but after the turn boundary
      {50.0f, false, 2, 0, 0},   // a new stack in time order
      {150.0f, true, 3, 2, 0},
  };
  for (const Case& c : cases) {
    place.time = c.time;
    auto* order = new StandOrder;
    plan->addOrder(order, place, c.atFront);
    ASSERT_EQ(plan->edges[0]->stacks.Count(), c.stackCount) << c.time;
    EXPECT_EQ(plan->edges[0]->stacks[c.stack]->orders[c.index], order) << c.time;
    // Placing an order also updates the editor's last added place, which must name the same stack
    // and order.
    const PlanSelection* added = manager->getOwnPlanEditor()->getLastAdded();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getOrder(), order);
    EXPECT_EQ(added->getStack(), plan->edges[0]->stacks[c.stack]);
  }
  // The times are now 50, 100 and 150. A stack on a waypoint edge goes by its wait, and its path
  // fraction is left at -1.
  EXPECT_EQ(plan->edges[0]->stacks[2]->waitTime, 150.0f);
  EXPECT_EQ(plan->edges[0]->stacks[2]->pathFraction, -1.0f);
  plan->release();
}

// On a path edge the fraction plays the part that time plays on a waypoint edge: stacks are kept
// in its order, and an equal fraction joins the stack already there.
TEST_F(PlanEditingTest, PlacingOrdersOnAPathEdgeAndInANamedStack) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  PlanSelection place;
  place.setPlan(plan);
  place.setEdge(plan->edges[1]);
  place.fraction = 0.5f;
  plan->addOrder(new DuckOrder, place, false);
  place.fraction = 0.25f;
  plan->addOrder(new StandOrder, place, false);
  place.fraction = 0.5f;
  plan->addOrder(new ProneOrder, place, false);
  const PlanEdge& leg = *plan->edges[1];
  // The order at 0.25 gets a stack before the one at 0.5, and the second order at 0.5 joins its
  // stack. Three orders make two stacks, and the prone order is at stack 1, index 1.
  ASSERT_EQ(leg.stacks.Count(), 2);
  EXPECT_EQ(leg.stacks[0]->pathFraction, 0.25f);
  EXPECT_EQ(leg.stacks[0]->waitTime, -1.0f);
  EXPECT_EQ(codeAt(*plan, 1, 1, 1), ProneOrder::kTypeCode);
  PlanSelection named;
  // Setting the stack is enough to say where the order goes; it is put behind the stand order
  // already there.
  named.setStack(leg.stacks[0]);
  plan->addOrder(new ProneOrder, named, false);
  EXPECT_EQ(codeAt(*plan, 1, 0, 1), ProneOrder::kTypeCode);
  // Without an edge the order has no place and is dropped.
  PlanSelection nowhere;
  plan->addOrder(new ProneOrder, nowhere, false);
  plan->release();
}

// After a deletion the selection steps back to the order before the deleted one, so repeated calls
// with the same selection empty the stack from its end.
TEST_F(PlanEditingTest, DeletingTheSelectedOrder) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  auto* boundary = new TurnWaitOrder(5.0f);
  OrderStack* stack = addStack(plan->edges[0], 0.0f, -1.0f, {new DuckOrder, boundary, new StandOrder});
  PlanSelection selection;
  selection.setPlan(plan);
  selection.setEdge(plan->edges[0]);
  selection.setStack(stack);
  selection.setOrder(stack->orders[2]);
  plan->deleteSelectedOrder(selection, true, false);
  EXPECT_EQ(stack->orders.Count(), 2);
  // The order at index 2 is gone, and the selection now names the boundary at index 1.
  EXPECT_EQ(selection.getOrder(), boundary);
  // A turn boundary is only let go of, unless it may be deleted.
  plan->deleteSelectedOrder(selection, true, false);
  EXPECT_EQ(stack->orders.Count(), 2);
  EXPECT_EQ(selection.getOrder(), nullptr);
  // The refused deletion cleared the selected order, so it has to be selected again before the
  // call that may delete it.
  selection.setOrder(boundary);
  plan->deleteSelectedOrder(selection, true, true);
  EXPECT_EQ(selection.getOrder()->typeCode, DuckOrder::kTypeCode);
  // This was the stack's last order, so the stack goes with it and the selection drops its stack.
  // The local stack pointer must not be used after this.
  plan->deleteSelectedOrder(selection, true, true);
  EXPECT_TRUE(plan->edges[0]->stacks.IsEmpty());
  EXPECT_EQ(selection.getStack(), nullptr);
  plan->release();
}

// Matching orders are removed throughout the plan, and a stack left empty goes too. The two ducks
// side by side on the last edge would show a loop that steps over the order after a removed one.
TEST_F(PlanEditingTest, DeletingOrdersOfAType) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  addStack(plan->edges[0], 0.0f, -1.0f, {new DuckOrder, new StandOrder, new DuckOrder});
  addStack(plan->edges[0], 32.0f, -1.0f, {new DuckOrder});
  addStack(plan->edges[2], 0.0f, -1.0f, {new DuckOrder, new DuckOrder});
  plan->deleteOrdersOfType(nullptr, DuckOrder::kTypeCode);
  ASSERT_EQ(plan->edges[0]->stacks.Count(), 1);
  ASSERT_EQ(plan->edges[0]->stacks[0]->orders.Count(), 1);
  EXPECT_EQ(codeAt(*plan, 0, 0, 0), StandOrder::kTypeCode);
  EXPECT_TRUE(plan->edges[2]->stacks.IsEmpty());
  plan->release();
}

// The record says that stack 0 of edge 2 is already behind, so the ducks on edge 0 and in that
// stack are passed over. The two after that place are found in plan order.
TEST_F(PlanEditingTest, CollectingOrdersFromAProgressPlace) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  plan->addWaypoint(100.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  addStack(plan->edges[0], 0.0f, -1.0f, {new DuckOrder});
  addStack(plan->edges[2], 0.0f, -1.0f, {new DuckOrder, new StandOrder});
  auto* onSecond = new DuckOrder;
  addStack(plan->edges[2], 32.0f, -1.0f, {new StandOrder, onSecond});
  auto* later = new DuckOrder;
  addStack(plan->edges[4], 0.0f, -1.0f, {later});
  PlanProgress progress(1, plan);
  progress.edgeIndex = 2;
  progress.stackIndex = 0;
  qvl::Vector_c<Order*> found;
  qvl::Vector_c<PlanSelection*> places;
  plan->collectOrdersOfType(DuckOrder::kTypeCode, found, true, &progress, false, true, &places);
  ASSERT_EQ(found.Count(), 2);
  EXPECT_EQ(found[0], onSecond);
  EXPECT_EQ(found[1], later);
  ASSERT_EQ(places.Count(), 2);
  EXPECT_EQ(places[1]->getEdgeIndex(), 4);
  EXPECT_EQ(places[0]->time, 32.0f);
  // The collected places belong to the caller and are deleted here, while the orders found still
  // belong to the plan.
  for (PlanSelection* place : places) delete place;
  found.RemoveAll();
  // Without a progress record the search covers the whole plan: one duck on edge 0, two on edge 2
  // and one on edge 4.
  plan->collectOrdersOfType(DuckOrder::kTypeCode, found, false, nullptr, false, false, nullptr);
  EXPECT_EQ(found.Count(), 4);
  plan->release();
}

// This search looks only a short way ahead of the unit and stops at a turn boundary it hasn't
// passed, so the duck behind the boundary is left out.
TEST_F(PlanEditingTest, CollectingTheUnitsNextOrders) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  auto* near = new DuckOrder;
  addStack(plan->edges[0], 200.0f, -1.0f, {near, new TurnWaitOrder(100.0f), new DuckOrder});
  PlanProgress progress(1, plan);
  qvl::Vector_c<Order*> found;
  plan->collectOrdersOfType(DuckOrder::kTypeCode, found, true, &progress, true, false, nullptr);
  // The stack is within 200 ms; the unpassed turn boundary ends the search.
  ASSERT_EQ(found.Count(), 1);
  EXPECT_EQ(found[0], near);
  found.RemoveAll();
  // From time -1 the stack at 200 is 201 ms away, just out of reach.
  progress.time = -1.0f;
  plan->collectOrdersOfType(DuckOrder::kTypeCode, found, true, &progress, true, false, nullptr);
  EXPECT_TRUE(found.IsEmpty());
  // On a path edge about to end, the next waypoint's first stack counts too.
  auto* next = new DuckOrder;
  addStack(plan->edges[2], 32.0f, -1.0f, {next});
  auto* onPath = new DuckOrder;
  addStack(plan->edges[1], -1.0f, 1.0f, {onPath});
  progress.edgeIndex = 1;
  progress.fraction = 0.995f;
  plan->collectOrdersOfType(DuckOrder::kTypeCode, found, true, &progress, true, false, nullptr);
  // The next waypoint's order is listed before the one on the path edge, though the unit would
  // reach it later.
  ASSERT_EQ(found.Count(), 2);
  EXPECT_EQ(found[0], next);
  EXPECT_EQ(found[1], onPath);
  plan->release();
}

// An empty plan and a first waypoint without stacks both give null. Otherwise the spawner order
// that opens the first stack is returned.
TEST_F(PlanEditingTest, TheLeadingSpawnerOrder) {
  Plan plan;
  EXPECT_EQ(plan.getLeadingSpawnerOrder(), nullptr);
  plan.addWaypoint(0.0f, 0.0f, 0.0f, Waypoint::kNormal, false);
  EXPECT_EQ(plan.getLeadingSpawnerOrder(), nullptr);
  auto* spawner = new SpawnerOrder(1, StringTable::insert("Gunner"), 2, false, 100.0f, 200.0f,
                                   nullptr, nullptr, nullptr);
  addStack(plan.edges[0], 0.0f, -1.0f, {spawner, new DuckOrder});
  EXPECT_EQ(plan.getLeadingSpawnerOrder(), spawner);
  EXPECT_EQ(asTurnWaitOrder(spawner), nullptr);
  EXPECT_EQ(asTAWOrder(spawner), nullptr);
}

// Two places are compared by the finest thing they share: the order within one stack, then the
// time on one edge, then the edges themselves. Places in different plans have no order, so the
// answer is false.
TEST_F(PlanEditingTest, PlacesInAPlanAndTheirOrder) {
  Plan* plan = walkPlan(0.0f, 300.0f);
  OrderStack* stack = addStack(plan->edges[0], 0.0f, -1.0f, {new DuckOrder, new StandOrder});
  PlanSelection a;
  PlanSelection b;
  for (PlanSelection* s : {&a, &b}) {
    s->setPlan(plan);
    s->setEdge(plan->edges[0]);
    s->setStack(stack);
  }
  a.setOrder(stack->orders[0]);
  b.setOrder(stack->orders[1]);
  EXPECT_TRUE(a.isBefore(b));
  EXPECT_FALSE(b.isBefore(a));
  // With b's stack gone the order indexes no longer decide, and the times 10 and 20 do.
  b.setStack(nullptr);
  a.time = 10.0f;
  b.time = 20.0f;
  EXPECT_TRUE(a.isBefore(b));
  b.setEdge(plan->edges[1]);
  b.fraction = 0.5f;
  EXPECT_TRUE(a.isBefore(b));
  // Half of the leg from x = 0 to x = 100.
  EXPECT_FLOAT_EQ(b.getPosition().x, 50.0f);
  // The fraction 0.5 lies below this range, so the position is taken at its lower end: 0.6 * 100 =
  // 60.
  const float range[2] = {0.6f, 0.9f};
  EXPECT_FLOAT_EQ(b.getPosition(range).x, 60.0f);
  b.setPlan(nullptr);
  EXPECT_FALSE(a.isBefore(b));
  // The plan's end names the last stack when it fires at the end's wait.
  addStack(plan->edges[2], 300.0f, -1.0f, {new DuckOrder});
  PlanSelection end;
  end.selectPlanEnd(plan);
  EXPECT_EQ(end.getEdge(), plan->edges[2]);
  EXPECT_EQ(end.time, 300.0f);
  EXPECT_EQ(end.getOrder(), plan->edges[2]->stacks[0]->orders[0]);
  PlanProgress progress(1, plan);
  progress.edgeIndex = 1;
  progress.fraction = 0.25f;
  EXPECT_FLOAT_EQ(plan->getProgressPosition(progress).x, 25.0f);
  plan->release();
}

// The plans differ only in the last waypoint's wait, 100 against 200, which lies behind a turn
// boundary at 64. Whether that counts depends on the time given.
TEST_F(PlanEditingTest, MatchingPlans) {
  Plan* a = walkPlan(0.0f, 100.0f);
  Plan* b = walkPlan(0.0f, 100.0f);
  addStack(a->edges[0], 0.0f, -1.0f, {new DuckOrder, new TurnWaitOrder(64.0f)});
  addStack(b->edges[0], 0.0f, -1.0f, {new DuckOrder, new TurnWaitOrder(64.0f)});
  static_cast<WaypointEdge*>(b->edges[2])->timeHere = 200.0f;
  // The turn boundary at the time ends the comparison.
  EXPECT_TRUE(a->plansMatch(*b, 64.0f));
  // No boundary carries the time 32, so the comparison runs on to the last edge and finds the
  // difference.
  EXPECT_FALSE(a->plansMatch(*b, 32.0f));
  b->edges[2]->getStartWaypoint().x = 101.0f;
  EXPECT_TRUE(a->plansMatch(*b, 64.0f));
  EXPECT_FALSE(b->plansMatch(*a, 32.0f));
  a->release();
  b->release();
}

// The plan has seven edges: waypoints at 0, 2, 4 and 6, with the one at 4 locked, and path edges
// between. A walk that finds nothing returns false and leaves the index where it was.
TEST_F(PlanEditingTest, WalkingOverEdgeKinds) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  plan->addWaypoint(100.0f, 100.0f, 0.0f, Waypoint::kLocked, false);
  plan->addWaypoint(0.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  std::int32_t i = 0;
  EXPECT_TRUE(plan->nextPathEdge(i));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(plan->nextWaypointEdge(i));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(plan->prevPathEdge(i));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(plan->prevWaypointEdge(i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(plan->prevWaypointEdge(i));
  EXPECT_EQ(i, 0);
  i = 6;
  EXPECT_FALSE(plan->nextWaypointEdge(i));
  EXPECT_EQ(i, 6);
  // From edge 2 the locked waypoint at 4 is passed to the free one at 6 and
  // the walk steps back onto 4.
  i = 2;
  EXPECT_TRUE(plan->nextSelectableWaypointEdge(i));
  EXPECT_EQ(i, 4);
  EXPECT_TRUE(plan->hasOtherSelectableWaypoint(2));
  plan->release();
}

TEST_F(PlanEditingTest, EditsBeforeTheTurnBoundaryAreRefusedOrMovedAfterIt) {
  Plan* plan = walkPlan(0.0f, 500.0f);
  auto* boundary = new TurnWaitOrder(4992.0f);
  OrderStack* boundaryStack = addStack(plan->edges[1], -1.0f, 0.5f, {boundary});
  auto* first = new DuckOrder;
  addStack(plan->edges[2], 0.0f, -1.0f, {first});
  // The plan's record of its boundary is filled in by hand and has to agree with the stack placed
  // above: same edge, stack, order and fraction.
  plan->turnBoundary.setPlan(plan);
  plan->turnBoundary.setEdge(plan->edges[1]);
  plan->turnBoundary.setStack(boundaryStack);
  plan->turnBoundary.setOrder(boundary);
  plan->turnBoundary.fraction = 0.5f;
  PlanSelection early;
  early.setPlan(plan);
  early.setEdge(plan->edges[0]);
  // In the first turn every place may be edited.
  EXPECT_TRUE(plan->clampToTurnBoundary(early, true));
  manager->turnStartTime = 4992.0f;
  // With false the place is refused and left alone. With true it is refused as well, but moved to
  // the first place that may be edited.
  EXPECT_FALSE(plan->clampToTurnBoundary(early, false));
  EXPECT_EQ(early.getEdge(), plan->edges[0]);
  EXPECT_FALSE(plan->clampToTurnBoundary(early, true));
  // Moved onto the boundary, which stands on a path edge: the waypoint after it.
  EXPECT_EQ(early.getEdge(), plan->edges[2]);
  EXPECT_EQ(early.time, 0.0f);
  EXPECT_EQ(early.getStack(), plan->edges[2]->stacks[0]);
  EXPECT_EQ(early.getOrder(), first);
  // The moved place is itself accepted, so clamping again changes nothing.
  EXPECT_TRUE(plan->clampToTurnBoundary(early, true));
  plan->release();
}

TEST_F(PlanEditingTest, SelectionsAtAUnitsPlace) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  addStack(plan->edges[1], -1.0f, 0.3f, {new DuckOrder, new StandOrder});
  PlanProgress progress(1, plan);
  progress.edgeIndex = 1;
  progress.fraction = 0.4f;
  // Both indexes name the last thing finished, with -1 for none. Stack -1 and order 0 mean that
  // the next to run is stack 0, order 1, which is the stand order.
  progress.stackIndex = -1;
  progress.orderIndex = 0;
  PlanSelection at;
  plan->selectionAtProgress(progress, at);
  EXPECT_EQ(at.getPlan(), plan);
  EXPECT_EQ(at.getEdge(), plan->edges[1]);
  EXPECT_EQ(at.getWaypoint(), &plan->edges[1]->getStartWaypoint());
  EXPECT_EQ(at.getOrder(), plan->edges[1]->stacks[0]->orders[1]);
  // The fraction is the unit's own 0.4, not the 0.3 of the stack it is working through.
  EXPECT_EQ(at.fraction, 0.4f);
  PlanSelection edge;
  plan->selectEdgeAtProgress(progress, edge);
  EXPECT_EQ(edge.getEdge(), plan->edges[1]);
  EXPECT_EQ(edge.getOrder(), nullptr);
  // On the boundary's path edge the place is the waypoint after it.
  plan->turnBoundary.setEdge(plan->edges[1]);
  plan->selectEdgeAtProgress(progress, edge);
  EXPECT_EQ(edge.getEdge(), plan->edges[2]);
  // The unit's fraction means nothing on the waypoint edge, so it is set back to 0.
  EXPECT_EQ(edge.fraction, 0.0f);
  plan->release();
}

}  // namespace
