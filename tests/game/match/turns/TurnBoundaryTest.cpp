// The turn boundary of a plan: the split of a path edge at the unit's place,
// the turn-wait order and the standing orders repeated after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Appends a stack to the edge, with the orders in the list's order. A stack on a path edge is
// placed by its path fraction and passes -1 as wait time. One on a waypoint edge is placed by its
// wait time and passes -1 as fraction. The stack goes at the back, so callers add stacks in the
// order the unit meets them.
OrderStack* addStack(PlanEdge& edge, float pathFraction, float waitTime, std::vector<Order*> orders) {
  auto* stack = new OrderStack;
  stack->pathFraction = pathFraction;
  stack->waitTime = waitTime;
  for (Order* order : orders) stack->push(order);
  edge.stacks.PushBack(stack);
  return stack;
}

// Reduces a stack to its type codes in running order, so one comparison checks which orders are
// there, how many, and their sequence.
std::vector<std::int32_t> codesOf(const OrderStack& stack) {
  std::vector<std::int32_t> codes;
  for (const Order* order : stack.orders) codes.push_back(order->typeCode);
  return codes;
}

// Most tests build a plan by hand, set a progress record to say how far the unit has come, and
// call addTBO on the plan itself. The last one goes through the console function instead.
class TurnBoundaryTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    type = new PlayerData;
    // The tests that add units ask for their type by this name, so it must be set and registered
    // first.
    type->name = StringTable::insert("Sniper");
    ASSERT_TRUE(type->registerObject());
  }
  void TearDown() override {
    // The manager goes before the type, since the units it holds were made from that type.
    manager->deleteObject();
    type->deleteObject();
    Sim::shutdown();
  }

  // A plan from (0, 0) to (100, 0) whose path edge has stacks at 0.2 and 0.8.
  Plan* makeLeg(std::vector<Order*> first, std::vector<Order*> second) {
    Plan* plan = PlanEditor::newPlanAt(0.0f, 0.0f);
    // This adds two edges behind the start waypoint: the path at index 1 and the end waypoint at
    // index 2.
    plan->addWaypoint(100.0f, 0.0f, 0.0f, Waypoint::kNormal, false);
    addStack(*plan->edges[1], 0.2f, -1.0f, std::move(first));
    addStack(*plan->edges[1], 0.8f, -1.0f, std::move(second));
    return plan;
  }

  PlayerData* type = nullptr;
};

TEST_F(TurnBoundaryTest, APathEdgeSplitsAtTheUnitAndItsStacksFollowTheirPlaces) {
  Plan* plan = makeLeg({new EOSOrder}, {new EOSOrder});
  PlanProgress progress(-1, plan);
  progress.edgeIndex = 1;
  progress.fraction = 0.5f;
  // This is the index of the last finished stack, so the stack at 0.8 is still to come.
  progress.stackIndex = 0;  // the stack at 0.2 has run
  plan->addTBO(progress, 4992);

  // The three edges become five: start waypoint, walked part, halt, remaining part, end waypoint.
  ASSERT_EQ(plan->edges.Count(), 5);
  auto* first = asPathEdge(plan->edges[1]);
  auto* halt = asWaypointEdge(plan->edges[2]);
  auto* onward = asPathEdge(plan->edges[3]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(halt, nullptr);
  ASSERT_NE(onward, nullptr);
  EXPECT_EQ(first->end.x, 50.0f);
  EXPECT_EQ(halt->waypoint.x, 50.0f);
  EXPECT_EQ(onward->start.x, 50.0f);
  EXPECT_EQ(onward->end.x, 100.0f);
  ASSERT_EQ(first->stacks.Count(), 1);
  // Each fraction is rescaled to its own half. The stack at 0.2 of the whole leg is 0.2 / 0.5 =
  // 0.4 of the first part, and the one at 0.8 is (0.8 - 0.5) / 0.5 = 0.6 of the second.
  EXPECT_FLOAT_EQ(first->stacks[0]->pathFraction, 0.4f);
  ASSERT_EQ(onward->stacks.Count(), 1);
  EXPECT_FLOAT_EQ(onward->stacks[0]->pathFraction, 0.6f);

  // The turn-wait order stands at the place, and the boundary names it.
  ASSERT_EQ(halt->stacks.Count(), 1);
  EXPECT_EQ(halt->stacks[0]->waitTime, 0.0f);
  ASSERT_EQ(halt->stacks[0]->orders.Count(), 1);
  const TurnWaitOrder* wait = asTurnWaitOrder(halt->stacks[0]->orders[0]);
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->time, 4992.0f);
  EXPECT_EQ(plan->turnBoundary.getOrder(), wait);
  EXPECT_EQ(plan->turnBoundary.getEdge(), halt);
  // The record still points at the first part.
  EXPECT_EQ(progress.edgeIndex, 1);
  EXPECT_EQ(progress.fraction, 0.5f);
  plan->release();
}

TEST_F(TurnBoundaryTest, TheOrdersAfterTheUnitsPlaceInABegunStackMoveOnToTheSecondPart) {
  Plan* plan = makeLeg({new EOSOrder, new COSOrder, new EOSOrder, new COSOrder}, {new EOSOrder});
  PlanProgress progress(-1, plan);
  progress.edgeIndex = 1;
  progress.fraction = 0.5f;
  progress.stackIndex = -1;
  // The order index names the last order that ran, counted from 0. With no finished stack (-1
  // above), it refers to the stack at 0.2.
  progress.orderIndex = 1;  // two of the four orders at 0.2 have run
  plan->addTBO(progress, 4992);

  ASSERT_EQ(plan->edges.Count(), 5);
  const PlanEdge* first = plan->edges[1];
  const PlanEdge* onward = plan->edges[3];
  ASSERT_EQ(first->stacks.Count(), 1);
  EXPECT_EQ(codesOf(*first->stacks[0]), (std::vector<std::int32_t>{8, 9}));
  EXPECT_FLOAT_EQ(first->stacks[0]->pathFraction, 0.4f);
  // The rest of the begun stack comes first, at the very start of the second part, so it runs as
  // soon as the unit moves on. The untouched stack from 0.8 follows it.
  ASSERT_EQ(onward->stacks.Count(), 2);
  EXPECT_EQ(codesOf(*onward->stacks[0]), (std::vector<std::int32_t>{8, 9}));
  EXPECT_EQ(onward->stacks[0]->pathFraction, 0.0f);
  EXPECT_EQ(onward->stacks[0]->waitTime, -1.0f);
  EXPECT_FLOAT_EQ(onward->stacks[1]->pathFraction, 0.6f);
  plan->release();
}

TEST_F(TurnBoundaryTest, AUnitAtItsFirstWaypointInTheFirstTurnWaitsAtTheFrontOfItsStack) {
  manager->turnStartTime = 0.0f;
  Plan* plan = PlanEditor::newPlanAt(10.0f, 10.0f);
  addStack(*plan->edges[0], -1.0f, 0.0f, {new EOSOrder});
  PlanProgress progress(-1, plan);
  // The fresh record stands at the first waypoint, so no path is split and the wait joins the
  // existing stack ahead of its order, instead of getting a stack of its own.
  plan->addTBO(progress, 4992);

  ASSERT_EQ(plan->edges.Count(), 1);
  ASSERT_EQ(plan->edges[0]->stacks.Count(), 1);
  EXPECT_EQ(codesOf(*plan->edges[0]->stacks[0]), (std::vector<std::int32_t>{46, 8}));
  EXPECT_EQ(plan->turnBoundary.getStack(), plan->edges[0]->stacks[0]);
  plan->release();
}

TEST_F(TurnBoundaryTest, OnlyLiveStandingOrdersAreRepeatedAndOnlyForTheActiveSide) {
  auto* encounter = new Encounter;
  for (const char* name : {"alpha", "bravo"}) {
    auto* zone = new Trigger(name);
    zone->setRect({0.0f, 0.0f, 50.0f, 50.0f});
    encounter->addTrigger(zone);
  }
  manager->useEncounter(encounter);
  encounter->findTriggerByName(StringTable::insert("bravo"))->ended = true;
  // A start time other than 0 makes this a later turn, unlike the test above, so the wait gets a
  // new stack.
  manager->turnStartTime = 4992.0f;
  manager->activeTeam = 1;
  Player* alive = manager->addPlayerUnit(300.0f, 300.0f, 2, "Sniper", false, nullptr, "");
  Player* dead = manager->addPlayerUnit(320.0f, 300.0f, 2, "Sniper", false, nullptr, "");
  // The unit is killed only after it was added, so its id still names a unit and the order aimed
  // at it is dropped because that unit is dead.
  dead->alive = 0;

  const struct {
    std::int32_t team;
    std::vector<std::int32_t> expected;
  } cases[] = {
      // The aim again, then the lists: the live zone and the live enemy only.
      {1, {46, 4, 3, 69, 54, 27}},
      // The other side's unit only waits.
      {2, {46}},
  };
  for (const auto& c : cases) {
    Plan* plan = PlanEditor::newPlanAt(10.0f, 10.0f);
    auto* hidden = new TargetEnemyOrder(alive->getId());
    // This order targets the living enemy too, so only the hidden flag can keep it from being
    // repeated.
    hidden->hidden = 1;
    // The COSOrder in front has type code 9, which is in neither expected list: it is not a
    // standing order and is not repeated.
    addStack(*plan->edges[0], -1.0f, 100.0f,
             {new COSOrder, new MoveAimDirectionOrder(0.0f, 1.0f),
              new TargetZoneOrder(StringTable::insert("alpha")),
              new IgnoreZoneOrder(StringTable::insert("bravo")), new TargetEnemyOrder(alive->getId()),
              new TargetEnemyOrder(dead->getId()), hidden});
    Player* unit = manager->addPlayerUnit(10.0f, 10.0f, c.team, "Sniper", false, plan, "");
    PlanProgress* progress = unit->getFirstPlanProgress();
    // The unit has stood here for 200, past the stack at 100. That stack stays at index 0, and the
    // turn wait goes into a second one at 200.
    progress->time = 200.0f;
    plan->addTBO(*progress, 4992);

    const PlanEdge* stop = plan->edges[0];
    ASSERT_EQ(stop->stacks.Count(), 2) << c.team;
    EXPECT_EQ(stop->stacks[1]->waitTime, 200.0f);
    EXPECT_EQ(codesOf(*stop->stacks[1]), c.expected) << c.team;
    EXPECT_EQ(asWaypointEdge(plan->edges[0])->timeHereBase, 200.0f);
    EXPECT_EQ(plan->turnBoundary.getOrder(), stop->stacks[1]->orders[0]);
  }
}

}  // namespace

namespace {

TEST_F(TurnBoundaryTest, TheScriptEntryConvertsOneLiveUnitAtThePlaybackTime) {
  Player* unit = manager->addPlayerUnit(10.0f, 10.0f, 1, "Sniper", false, nullptr, "");
  manager->playbackTime = 640.0f;
  // The console function takes the id as text and no time, so the boundary time must come from the
  // manager's playback time.
  Con::executef("planAddTBO", std::to_string(unit->getId()));
  const auto* wait = asTurnWaitOrder(unit->getFirstPlan()->turnBoundary.getOrder());
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->time, 640.0f);

  // An id that names no unit changes nothing.
  Con::executef("planAddTBO", "999");
  Con::executef("planAddTBO", "not a unit");
  // The one stack is the wait from the valid call; a bad id must not add another to this unit.
  EXPECT_EQ(unit->getFirstPlan()->edges[0]->stacks.Count(), 1);
}

}  // namespace
