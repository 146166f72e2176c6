// Following a plan tick by tick: waiting on waypoint edges, walking path
// edges, running the stacks whose place is reached, holding on orders that
// are not done, and the plan stack changes a finished or switched plan makes.
#include <gtest/gtest.h>

#include "game/orders/AimOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PlanFlowOrders.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/orders/PlanUnitSupport.h"

namespace {

using PlanFollowingTest = PlanUnitTest;

// A step adds 32 to the waiting time. A wait of 100 is passed at 128, on step 4; 128 is met
// exactly on step 4; 129 needs step 5. A wait of 0 still takes one step.
TEST_F(PlanFollowingTest, AWaitingTimeFinishesItsEdgeOnTheStepThatReachesIt) {
  struct Case {
    float timeHere;
    int stepsToFinish;
  };
  const Case cases[] = {{100.0f, 4}, {128.0f, 4}, {129.0f, 5}, {32.0f, 1}, {0.0f, 1}};
  for (const Case& c : cases) {
    Player* unit = addUnit(1, 1, 0.0f, 0.0f, walkPlan(c.timeHere, 0.0f));
    PlanProgress& progress = *unit->getCurrentPlanProgress();
    int steps = 0;
    // The bound on steps keeps a plan that doesn't move on from hanging the test.
    while (progress.edgeIndex == 0 && steps < 10) {
      step(unit);
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsToFinish) << c.timeHere;
    // The path edge is entered in the same tick.
    EXPECT_EQ(progress.edgeIndex, 1) << c.timeHere;
    EXPECT_EQ(unit->moving, 1);
    EXPECT_EQ(unit->destX, 100.0f);
    EXPECT_EQ(progress.fraction, 0.0f);
    world().clearUnits();
  }
}

TEST_F(PlanFollowingTest, AStackRunsOnTheFirstStepThatReachesItsTime) {
  Plan* plan = walkPlan(200.0f, 0.0f);
  auto* early = new ProbeOrder;
  auto* late = new ProbeOrder;
  addStack(plan->edges[0], 0.0f, -1.0f, {early});
  addStack(plan->edges[0], 64.0f, -1.0f, {late});
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  step(unit);
  EXPECT_EQ(early->starts, 1);
  EXPECT_EQ(late->starts, 0);
  // The indexes name what is finished: stack 0 is done, and orderIndex goes back to -1 when a
  // stack is complete.
  EXPECT_EQ(progress.stackIndex, 0);
  EXPECT_EQ(progress.time, 32.0f);
  step(unit);
  EXPECT_EQ(late->starts, 1);
  EXPECT_EQ(progress.stackIndex, 1);
  EXPECT_EQ(progress.orderIndex, -1);
  // A further step inside the same edge must not run either stack again.
  step(unit);
  EXPECT_EQ(early->starts, 1);
  EXPECT_EQ(late->starts, 1);
}

// The unit is moved by hand, and the fraction is read from its position on the leg of 100: x = 49
// gives 0.49, just short of the stack at 0.5.
TEST_F(PlanFollowingTest, APathEdgeRunsItsStacksByFractionAndEndsAtItsEnd) {
  Plan* plan = walkPlan(0.0f, 500.0f);
  auto* atStart = new ProbeOrder;
  auto* halfway = new ProbeOrder;
  addStack(plan->edges[1], -1.0f, 0.0f, {atStart});
  addStack(plan->edges[1], -1.0f, 0.5f, {halfway});
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  // The first step finishes the waypoint edge and steps the path edge once.
  step(unit);
  ASSERT_EQ(progress.edgeIndex, 1);
  EXPECT_EQ(atStart->starts, 1);
  EXPECT_EQ(halfway->starts, 0);
  unit->setPosition(49.0f, 0.0f);
  step(unit);
  EXPECT_EQ(halfway->starts, 0);
  EXPECT_FLOAT_EQ(progress.fraction, 0.49f);
  unit->setPosition(50.0f, 0.0f);
  step(unit);
  EXPECT_EQ(halfway->starts, 1);
  // At 0.02 units from the end the edge isn't finished yet; at 0.005 units it is.
  unit->setPosition(99.98f, 0.0f);
  step(unit);
  EXPECT_EQ(progress.edgeIndex, 1);
  unit->setPosition(99.995f, 0.0f);
  step(unit);
  EXPECT_EQ(progress.edgeIndex, 2);
  EXPECT_EQ(unit->moving, 0);
  // The waypoint edge entered is stepped in the same tick.
  EXPECT_EQ(progress.time, 32.0f);
}

TEST_F(PlanFollowingTest, AnEngagedUnitKeepsItsDestinationOnAPathEdge) {
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, walkPlan(0.0f, 0.0f));
  step(unit);
  unit->engaged = 1;
  // An odd value that the plan wouldn't set, so a step that rewrote the destination to 100 would
  // show.
  unit->destX = 7.0f;
  // Engaged after its first step, the unit's plan stands still.
  step(unit);
  EXPECT_EQ(unit->destX, 7.0f);
  EXPECT_EQ(unit->getCurrentPlanProgress()->edgeIndex, 1);
}

TEST_F(PlanFollowingTest, AnOrderThatIsNotDoneHoldsThePlanUntilItIs) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  // The order is done on its third continue. The first step starts it, steps 2 and 3 continue it
  // twice, and step 4 brings the third. The orders after it and the change of edge follow in that
  // same step.
  auto* holding = new ProbeOrder(3);
  auto* after = new ProbeOrder;
  addStack(plan->edges[0], 0.0f, -1.0f, {holding, after});
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  step(unit);
  EXPECT_EQ(progress.waiting, 1);
  EXPECT_EQ(progress.waitingOrder, holding);
  // Time stands still while the plan waits on an order.
  EXPECT_EQ(progress.time, 0.0f);
  EXPECT_EQ(after->starts, 0);
  step(unit);
  step(unit);
  EXPECT_EQ(holding->continues, 2);
  EXPECT_EQ(progress.edgeIndex, 0);
  step(unit);
  EXPECT_EQ(holding->continues, 3);
  EXPECT_EQ(progress.waiting, 0);
  EXPECT_EQ(after->starts, 1);
  EXPECT_EQ(holding->starts, 1);
  EXPECT_EQ(progress.edgeIndex, 1);
}

// The stopping order ends its own stack and the step. The second stack has the same place but runs
// one step later, and the skipped order doesn't come back.
TEST_F(PlanFollowingTest, AnOrderThatStopsTheStepPassesOverTheRestOfItsStack) {
  for (const bool onPath : {false, true}) {
    Plan* plan = walkPlan(onPath ? 0.0f : 200.0f, 0.0f);
    auto* stopper = new ProbeOrder(0, true);
    auto* skipped = new ProbeOrder;
    auto* next = new ProbeOrder;
    PlanEdge* edge = plan->edges[onPath ? 1 : 0];
    // A stack is placed by time on a waypoint edge and by fraction on a path edge; the value that
    // doesn't apply is -1.
    addStack(edge, onPath ? -1.0f : 0.0f, onPath ? 0.0f : -1.0f, {stopper, skipped});
    addStack(edge, onPath ? -1.0f : 0.0f, onPath ? 0.0f : -1.0f, {next});
    Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
    PlanProgress& progress = *unit->getCurrentPlanProgress();
    step(unit);
    EXPECT_EQ(stopper->starts, 1) << onPath;
    EXPECT_EQ(next->starts, 0) << onPath;
    // The stop flag lasts for one step and is already cleared when the step returns.
    EXPECT_EQ(progress.stepStopped, 0) << onPath;
    step(unit);
    EXPECT_EQ(skipped->starts, 0) << onPath;
    EXPECT_EQ(next->starts, 1) << onPath;
    world().clearUnits();
  }
}

TEST_F(PlanFollowingTest, ARandomDecisionSkipsTheRestOfItsStackByItsProbability) {
  // 739806647 makes the generator's next draw its largest, 2^31 - 2.
  constexpr std::int32_t kSeedBeforeLargestDraw = 739806647;
  const struct {
    float probability;
    bool rest;
  } cases[] = {{1.0f, true}, {0.0f, false}};
  for (const auto& c : cases) {
    Plan* plan = walkPlan(200.0f, 0.0f);
    auto* rest = new ProbeOrder;
    addStack(plan->edges[0], 0.0f, -1.0f, {new RandomDecisionOrder(c.probability), rest});
    Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
    // Seeding right before the step gives the decision the known draw. Even the largest draw must
    // let a probability of 1 pass.
    Sim::gameRandom().setSeed(kSeedBeforeLargestDraw);
    step(unit);
    // The second step shows that the rest of the stack was skipped and not just put off.
    step(unit);
    EXPECT_EQ(rest->starts, c.rest ? 1 : 0) << c.probability;
    world().clearUnits();
  }
}

// An order added to a finished plan runs only after the plan is woken for a unit, which happens
// when the place given to addOrder names that unit.
TEST_F(PlanFollowingTest, AFinishedPlanStaysUntilAnOrderIsAddedForTheUnit) {
  Plan* plan = new Plan;
  plan->edges.PushBack(stop(0.0f, 0.0f, 0.0f));
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  step(unit);
  EXPECT_EQ(progress.finished, 1);
  auto* order = new ProbeOrder;
  PlanSelection place;
  place.setPlan(plan);
  place.setEdge(plan->edges[0]);
  plan->addOrder(order, place, false);
  step(unit);
  EXPECT_EQ(order->starts, 0);
  place.setUnit(unit);
  plan->addOrder(new ProbeOrder, place, false);
  EXPECT_EQ(progress.finished, 0);
  step(unit);
  // The first order, added without a unit, now runs too, since the plan had kept it.
  EXPECT_EQ(order->starts, 1);
  EXPECT_EQ(progress.finished, 1);
}

TEST_F(PlanFollowingTest, ASplitThatReturnsWhenDoneGivesWayToThePlanBelow) {
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, walkPlan(0.0f, 0.0f));
  step(unit);
  ASSERT_EQ(unit->getCurrentPlanProgress()->edgeIndex, 1);
  // Cleared so that the value 1 at the end can only come from the path edge being taken up again.
  unit->moving = 0;
  Plan* split = new Plan;
  split->edges.PushBack(stop(30.0f, 30.0f, 64.0f));
  split->isSplit = 1;
  split->returnWhenDone = 1;
  unit->pushPlan(split);
  // A split starts where the unit is.
  EXPECT_EQ(unit->getPosition().x, 0.0f);
  // The split waits 64, so it is still on top after 32, and the second step finishes it and
  // removes it.
  step(unit);
  EXPECT_EQ(unit->plans.count(), 2);
  step(unit);
  ASSERT_EQ(unit->plans.count(), 1);
  // The path edge below is taken up again where it was.
  EXPECT_EQ(unit->moving, 1);
  EXPECT_EQ(unit->destX, 100.0f);
  EXPECT_EQ(unit->getCurrentPlanProgress()->edgeIndex, 1);
}

TEST_F(PlanFollowingTest, ASwitchReplacesTheTopPlanWhichStartsAtItsFirstWaypoint) {
  // Running this order only leaves a request in the progress record; the plan's step then makes
  // the change.
  class SwitchOrder : public Order {
   public:
    explicit SwitchOrder(Plan* to) : Order(0), target(to) {}
    void onStartExec(PlanProgress& progress) override {
      progress.switchRequested = 1;
      progress.switchTarget = target;
    }
    Plan* target;
  };
  Plan* next = walkPlan(0.0f, 0.0f);
  // Moved to x = 300 so that the unit's position tells which plan it is on.
  next->translate(300.0f, 0.0f);
  Plan* withSwitch = walkPlan(0.0f, 0.0f);
  auto* after = new ProbeOrder;
  addStack(withSwitch->edges[0], 0.0f, -1.0f, {new SwitchOrder(next), after});
  Player* unit = addUnit(1, 1, 5.0f, 5.0f, walkPlan(0.0f, 0.0f));
  unit->pushPlan(withSwitch);
  EXPECT_EQ(unit->getPosition().x, 0.0f);
  step(unit);
  // The new plan takes the place of the one that asked for it, so the count stays at 2 with the
  // first plan still below.
  ASSERT_EQ(unit->plans.count(), 2);
  EXPECT_EQ(unit->getCurrentPlan(), next);
  EXPECT_EQ(unit->getPosition().x, 300.0f);
  EXPECT_EQ(after->starts, 0);
  // One reference is the test's own and the other the unit's, so the test gives up its own below.
  EXPECT_EQ(next->refCount, 2);
  next->release();
}

TEST_F(PlanFollowingTest, ASwitchBackFromTheOnlyPlanIsTakenOnce) {
  Player* unit = addUnit(1, 1, 0.0f, 0.0f, walkPlan(0.0f, 0.0f));
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  // No target is set and no plan lies below. The request is dropped, and the same step still
  // carries the plan on to edge 1.
  progress.switchRequested = 1;
  step(unit);
  EXPECT_EQ(unit->plans.count(), 1);
  EXPECT_EQ(progress.switchRequested, 0);
  EXPECT_EQ(progress.edgeIndex, 1);
  // The next step goes on along the plan.
  unit->setPosition(100.0f, 0.0f);
  step(unit);
  EXPECT_EQ(progress.edgeIndex, 2);
}

TEST_F(PlanFollowingTest, APlanWhoseUnitIsNotInTheWorldDoesNotMove) {
  // Built directly and not added to the world, so pushing the plan doesn't move the unit to the
  // first waypoint, and a step leaves its record untouched.
  Player unit(&data, "");
  unit.setId(9);
  unit.setPosition(5.0f, 5.0f);
  unit.pushPlan(walkPlan(0.0f, 0.0f));
  EXPECT_EQ(unit.getPosition().x, 5.0f);
  PlanProgress& progress = *unit.getCurrentPlanProgress();
  unit.getCurrentPlan()->step(world(), progress);
  EXPECT_EQ(progress.firstStep, 1);
  EXPECT_EQ(progress.edgeIndex, 0);
}

}  // namespace
