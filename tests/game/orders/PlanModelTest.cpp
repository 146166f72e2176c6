// The plan model: weak references and selections, copies of edges and plans,
// and the small edge operations.
#include <gtest/gtest.h>

#include <memory>

#include "OrderSamples.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/RecordCounters.h"
#include "game/orders/ViewOrders.h"
#include "game/orders/WaypointEdge.h"

namespace {

// Each reference enters itself in the stack's list, the copy included, which makes 3. Reset takes
// one out, and destroying the stack sets the two still listed to null.
TEST(PlanModel, ReferencesClearWhenTheirTargetDies) {
  auto stack = std::make_unique<OrderStack>();
  qvl::TRef_c<OrderStack> first;
  qvl::TRef_c<OrderStack> second;
  first.Set(stack.get());
  second.Set(stack.get());
  qvl::TRef_c<OrderStack> copy(first);
  EXPECT_EQ(copy.Get(), stack.get());
  EXPECT_EQ(stack->refList().Count(), 3);
  first.Reset();
  EXPECT_EQ(stack->refList().Count(), 2);
  stack.reset();
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
}

TEST(PlanModel, SelectionKindFallsWhenItsObjectDies) {
  auto plan = plantest::makeThreeWaypointPlan();
  PlanSelection selection;
  selection.setPlan(plan.get());
  selection.kind = PlanSelection::kEdge;
  selection.setEdge(plan->edges[2]);
  EXPECT_EQ(selection.getEdgeIndex(), 2);
  // The delete itself drops the selection's kind and index. Erase must follow, or the plan would
  // be left holding a dead pointer.
  delete plan->edges[2];
  plan->edges.Erase(plan->edges.begin() + 2);
  EXPECT_EQ(selection.kind, PlanSelection::kNothing);
  EXPECT_EQ(selection.getEdgeIndex(), -1);

  // Kind 4 stays while the order lives, though its stack has gone.
  OrderStack* stack = plan->edges[0]->stacks[0];
  Order* order = stack->orders[1];
  selection.kind = PlanSelection::kStackOrOrder;
  selection.setStack(stack);
  selection.setOrder(order);
  // removeAt only unlinks the order, so the test owns it from here and must delete it. That way
  // the order outlives its stack.
  stack->removeAt(1);
  plan->edges[0]->deleteAllStacks();
  EXPECT_EQ(selection.kind, PlanSelection::kStackOrOrder);
  EXPECT_EQ(selection.getStack(), nullptr);
  delete order;
  EXPECT_EQ(selection.kind, PlanSelection::kNothing);

  WaypointEdge* edge = asWaypointEdge(plan->edges[0]);
  selection.kind = PlanSelection::kWaypoint;
  selection.setPathPoint(&edge->waypoint);
  plan.reset();
  EXPECT_EQ(selection.kind, PlanSelection::kNothing);
  EXPECT_EQ(selection.getPlan(), nullptr);
  EXPECT_EQ(selection.getWaypoint(), nullptr);
}

TEST(PlanModel, SelectionAssignAndClear) {
  auto plan = plantest::makeThreeWaypointPlan();
  PlanSelection selection;
  selection.setPlan(plan.get());
  selection.kind = PlanSelection::kEdge;
  selection.setEdge(plan->edges[1]);
  selection.fraction = 0.5f;
  PlanSelection copy;
  // assign gives the copy references of its own, so it keeps the plan after the source is cleared
  // and still falls to nothing when the plan dies.
  copy.assign(selection);
  EXPECT_EQ(copy.getEdgeIndex(), 1);
  EXPECT_EQ(copy.fraction, 0.5f);
  selection.clear();
  EXPECT_EQ(selection.kind, PlanSelection::kNothing);
  EXPECT_EQ(selection.getPlan(), nullptr);
  EXPECT_EQ(copy.getPlan(), plan.get());
  plan.reset();
  EXPECT_EQ(copy.kind, PlanSelection::kNothing);
}

TEST(PlanModel, ClassTestsTellTheKindsApart) {
  auto plan = plantest::makeThreeWaypointPlan();
  EXPECT_NE(asWaypointEdge(plan->edges[0]), nullptr);
  EXPECT_EQ(asPathEdge(plan->edges[0]), nullptr);
  EXPECT_NE(asPathEdge(plan->edges[1]), nullptr);
  // isRecordOf accepts base classes as well as the exact one, but not siblings.
  EXPECT_TRUE(isRecordOf<PlanEdge>(plan->edges[1]));
  EXPECT_TRUE(isRecordOf<TypedRecord>(plan.get()));
  EXPECT_FALSE(isRecordOf<PlanEdge>(plan.get()));
  FOV360Order fov;
  EXPECT_TRUE(isRecordOf<Order>(&fov));
  EXPECT_TRUE(isRecordOf<FOV360Order>(&fov));
  EXPECT_FALSE(isRecordOf<FOV180Order>(&fov));
  EXPECT_NE(fov.getClassId(), FOV180Order().getClassId());
}

TEST(PlanModel, ClonedEdgesHaveNewIdsAndTheSameSerials) {
  auto plan = plantest::makeThreeWaypointPlan();
  for (const PlanEdge* edge : plan->edges) {
    std::unique_ptr<PlanEdge> copy(edge->clone());
    PlanEdge* source = const_cast<PlanEdge*>(edge);
    EXPECT_EQ(copy->kind, edge->kind);
    EXPECT_NE(copy->getStartWaypoint().id, source->getStartWaypoint().id);
    EXPECT_EQ(copy->getStartWaypoint().serial, source->getStartWaypoint().serial);
    EXPECT_EQ(copy->getEndWaypoint().serial, source->getEndWaypoint().serial);
    EXPECT_EQ(copy->getEndWaypoint().state, source->getEndWaypoint().state);
    // The counts are asserted because the loops index both edges alike. The differing order
    // pointers further down show that orders are copied, not shared.
    ASSERT_EQ(copy->stacks.Count(), edge->stacks.Count());
    for (std::int32_t s = 0; s < edge->stacks.Count(); ++s) {
      EXPECT_EQ(copy->stacks[s]->waitTime, edge->stacks[s]->waitTime);
      EXPECT_EQ(copy->stacks[s]->pathFraction, edge->stacks[s]->pathFraction);
      ASSERT_EQ(copy->stacks[s]->orders.Count(), edge->stacks[s]->orders.Count());
      EXPECT_NE(copy->stacks[s]->orders[0], edge->stacks[s]->orders[0]);
    }
  }
}

TEST(PlanModel, CopyIntoTakesTheHeaderButNotTheTurnCreated) {
  auto plan = plantest::makeThreeWaypointPlan();
  plan->name = StringTable::insert("route");
  plan->team = 2;
  plan->isSplit = 1;
  plan->ownerUnitId = 4;
  plan->turnCreated = 9984.0f;
  Plan copy;
  plan->copyInto(copy);
  EXPECT_EQ(copy.name, plan->name);
  EXPECT_EQ(copy.team, 2);
  EXPECT_EQ(copy.isSplit, 1);
  EXPECT_EQ(copy.ownerUnitId, 4);
  EXPECT_EQ(copy.turnCreated, -1.0f);
  // Sizes are compared, not bytes, because turnCreated differs: 9984 against -1, in the same
  // width.
  EXPECT_EQ(plantest::planBytes(copy).size(), plantest::planBytes(*plan).size());
  EXPECT_NE(copy.id, plan->id);
}

TEST(PlanModel, ReleasingTheLastReferenceDeletesThePlan) {
  Plan* plan = new Plan;
  qvl::TRef_c<Plan> watch;
  watch.Set(plan);
  // A new plan already counts one reference, so the count goes 1, 2, 1, 0 and the second release
  // deletes it. The weak reference in watch isn't counted.
  plan->addReference();
  plan->release();
  EXPECT_EQ(watch.Get(), plan);
  plan->release();
  EXPECT_EQ(watch.Get(), nullptr);
}

TEST(PlanModel, CollectingStopsAtATurnBoundaryUnlessItIsWanted) {
  WaypointEdge edge;
  for (float time : {0.0f, 100.0f, 200.0f}) {
    OrderStack* stack = new OrderStack;
    stack->waitTime = time;
    edge.stacks.PushBack(stack);
  }
  edge.stacks[0]->push(new DuckOrder);
  edge.stacks[1]->push(new TurnWaitOrder(100.0f));
  edge.stacks[2]->push(new DuckOrder);
  edge.stacks[2]->push(new StandOrder);
  OrderInStackList list;
  // The search runs backwards through stacks and orders, so Stand comes before Duck. It ends at
  // the turn wait in the middle stack and doesn't reach the Duck at time 0. Codes of -1 fill
  // unused slots.
  edge.collectOrdersOfTypes(list, DuckOrder::kTypeCode, StandOrder::kTypeCode, -1, -1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].order->typeCode, StandOrder::kTypeCode);
  EXPECT_EQ(list[1].stack, edge.stacks[2]);
  // Once the turn wait is wanted, the search passes it: later Duck, turn wait and first Duck make
  // 3. Entries of the earlier call are not kept.
  edge.collectOrdersOfTypes(list, DuckOrder::kTypeCode, Order::kTurnWaitCode, -1, -1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(edge.findLastOrderOfTypes(DuckOrder::kTypeCode, -1, -1, -1), edge.stacks[2]->orders[0]);
  OrderInStack last = edge.findLastOrderOfTypesWithStack(ProneOrder::kTypeCode, -1, -1, -1);
  EXPECT_EQ(last.order, nullptr);
}

TEST(PlanModel, RemovingUserOrdersKeepsAutomaticOnesAndTheTurnBoundary) {
  WaypointEdge edge;
  for (int i = 0; i < 3; ++i) {
    OrderStack* stack = new OrderStack;
    stack->waitTime = 100.0f * i;
    edge.stacks.PushBack(stack);
  }
  edge.stacks[0]->push(new DuckOrder);
  edge.stacks[1]->push(new DuckOrder);
  edge.stacks[1]->push(new TurnWaitOrder(50.0f));
  edge.stacks[1]->push(new StandOrder);
  edge.stacks[2]->push(new StandOrder);
  edge.stacks[2]->orders[0]->autoAdded = 1;
  edge.stacks[2]->push(new DuckOrder);
  PlanProgress progress(1, nullptr);
  progress.stackIndex = 0;
  // Stack 0, where the progress stands, is left alone. Each later stack loses user orders from its
  // end back to a turn wait: stack 1 loses Stand, and stack 2 loses Duck but keeps its automatic
  // Stand.
  edge.removeUserOrdersAfter(&progress);
  ASSERT_EQ(edge.stacks.Count(), 3);
  EXPECT_EQ(edge.stacks[0]->orders.Count(), 1);
  ASSERT_EQ(edge.stacks[1]->orders.Count(), 2);
  EXPECT_EQ(edge.stacks[1]->orders[1]->typeCode, Order::kTurnWaitCode);
  ASSERT_EQ(edge.stacks[2]->orders.Count(), 1);
  EXPECT_EQ(edge.stacks[2]->orders[0]->autoAdded, 1);
  edge.stacks[2]->orders[0]->autoAdded = 0;
  // Null progress spares no stack. Stack 0 loses its Duck and stack 2 its Stand, now a user order,
  // and emptied stacks are deleted. The old stack 1 is left: its turn wait shields the Duck before
  // it, but nothing in other stacks.
  edge.removeUserOrdersAfter(nullptr);
  ASSERT_EQ(edge.stacks.Count(), 1);
  EXPECT_EQ(edge.stacks[0]->orders.Count(), 2);
}

TEST(PlanModel, TrimmingStopsAtTheKeptOrderOrATurnBoundary) {
  WaypointEdge edge;
  edge.timeHere = 100.0f;
  for (float time : {50.0f, 100.0f, 300.0f, 400.0f}) {
    OrderStack* stack = new OrderStack;
    stack->waitTime = time;
    stack->push(new DuckOrder);
    edge.stacks.PushBack(stack);
  }
  Order* keep = edge.stacks[2]->orders[0];
  // Stacks are dropped from the end up to the one holding keep, so only 400 goes, and timeHere
  // rises from 100 to 300 to reach the kept stack.
  edge.trimStacksBeyond(keep);
  EXPECT_EQ(edge.stacks.Count(), 3);
  EXPECT_EQ(edge.timeHere, 300.0f);
  edge.timeHere = 100.0f;
  // With no order to keep, stacks at or after timeHere go, the one at exactly 100 included.
  edge.trimStacksFrom();
  EXPECT_EQ(edge.stacks.Count(), 1);
  EXPECT_EQ(edge.stacks[0]->waitTime, 50.0f);
  EXPECT_EQ(edge.timeHere, 100.0f);
}

TEST(PlanModel, PathFractionOfAPoint) {
  PathEdge edge;
  // Both ends of a fresh edge coincide; the zero length gives fraction 1 instead of a division by
  // zero. With the end at x = 100, x = 25 gives 25 / 100 = 0.25.
  EXPECT_EQ(edge.fractionAt(5.0f, 5.0f), 1.0f);
  edge.end.setPosition(100.0f, 0.0f, 0);
  EXPECT_FLOAT_EQ(edge.fractionAt(25.0f, 0.0f), 0.25f);
}

TEST(PlanModel, WaypointStateAndOrderStackEditing) {
  Waypoint point;
  point.setPosition(1.0f, 2.0f, Waypoint::kLocked);
  // A locked state survives clearState; an intermediate one falls back to normal.
  point.clearState();
  EXPECT_EQ(point.state, Waypoint::kLocked);
  point.state = Waypoint::kIntermediate;
  point.clearState();
  EXPECT_EQ(point.state, Waypoint::kNormal);

  OrderStack stack;
  stack.push(new DuckOrder);
  stack.push(new StandOrder);
  stack.insertAt(1, new ProneOrder);
  stack.swap(0, 2);
  EXPECT_EQ(stack.orders[0]->typeCode, StandOrder::kTypeCode);
  // The stack is now Stand, Prone, Duck. replaceOrderAt hands Prone back for the caller to delete,
  // while popAndDelete frees Duck itself.
  Order* replaced = stack.replaceOrderAt(1, new CancelMoveAimOrder);
  delete replaced;
  stack.popAndDelete();
  EXPECT_EQ(stack.orders.Count(), 2);
}

}  // namespace
