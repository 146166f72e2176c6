// The unit's reactions: wait groups that count and wait, the group-complete
// reaction that runs the rest of a stack later, the split taken on sight,
// the plans a lost, distant or heard enemy makes, look points, the turn-wait
// hold, and the orders that fire at a point, set off charges and kill.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/Grenade.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/units/LineOfSightCache.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderReaction.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/UnitStateOrders.h"
#include "game/units/FireRequest.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/orders/PlanUnitSupport.h"

namespace {

// Puts units on small hand-made plans and checks how sight, loss, range, noise and group counts
// change what they do. Reactions that move a unit push a further plan on top of its own, so a plan
// count of 2 means a reaction is running and 1 means the unit is back on its base plan. Some tests
// advance the whole world tick by tick, others call a unit's tick or an order's start, continue
// and done steps directly. Playback time is shared by all of them through the manager and has to
// be set before an order reads it.
constexpr float kEast = 90.0f;

class ReactionTest : public PlanUnitTest {
 protected:
  void SetUp() override {
    PlanUnitTest::SetUp();
    script::InitInterpreter();
    data.name = StringTable::insert("ReactionTestUnit");
    data.standRunSpeed = 3.0f;
    data.maxRange = 1000.0f;
    data.maxVisRange = 2000.0f;
    data.visAngle = 70.0f;
    auto* zone = new Trigger(StringTable::insert("gameZone"));
    // The zone reaches from -1000 to 2000 on both axes and so covers every place the tests put a
    // unit.
    zone->setRect({-1000.0f, -1000.0f, 3000.0f, 3000.0f});
    manager->getEncounter()->addTrigger(zone);
    manager->setGameZone(zone);
  }
  // One world step at the next tick's time.
  void stepWorld(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      // Time moves before the step, so the first step from 0 runs at 32 ms. Deleted objects are
      // flushed after it, when the step no longer walks over them.
      manager->playbackTime += 32.0f;
      world().step();
      manager->flushDeletedObjects();
    }
  }
  // A unit standing at (x, y) on a plan of one waypoint there.
  Player* standingUnit(std::int32_t id, std::int32_t team, float x, float y) {
    Plan* plan = new Plan;
    plan->edges.PushBack(stop(x, y, 0.0f));
    Player* unit = addUnit(id, team, x, y, plan);
    unit->setPlayerData(&data);
    unit->setHeading(kEast);
    // Comes last, so that the copies used for seeing match the heading just set.
    unit->refreshViewCopies();
    return unit;
  }
  // Enters the same plan in both the encounter's and the manager's list of splits; the two must
  // agree on it. The team is stored with the name because both sides may have a split of the same
  // name.
  Plan* addSplit(const char* name, std::int32_t team, Plan* split) {
    split->name = StringTable::insert(name);
    split->team = team;
    split->isSplit = 1;
    manager->getEncounter()->getSplits().push_back(split);
    manager->getSplits().push_back(split);
    return split;
  }
  void addWall(float x, float y, float w, float h) {
    auto* wall = new WallBlock(false);
    wall->setRect({x, y, w, h});
    world().getWalls()->addWall(wall);
    // Sight lines worked out before the wall stood may still be cached, and a unit would go on
    // seeing through it.
    LineOfSightCache::instance().clear();
  }
};

TEST_F(ReactionTest, AWaitingUnitStandsUntilItsGroupHasArrivedOrDied) {
  for (const bool counterDies : {false, true}) {
    world().clearUnits();
    manager->playbackTime = 0.0f;
    // The counting unit reaches its order after 320 ms.
    Plan* countPlan = walkPlan(0.0f, 0.0f);
    // The first flag makes the order count towards group 3, the second makes a unit wait for that
    // group. This unit only counts, and the waiter below has the flags the other way round.
    addStack(countPlan->edges[0], 320.0f, -1.0f, {new TAWOrder(3, true, false)});
    // The stay of 640 ms outlasts the order's 320 ms, so the unit is still at the waypoint when
    // the order comes due.
    static_cast<WaypointEdge*>(countPlan->edges[0])->timeHere = 640.0f;
    Player* counter = addUnit(1, 1, 0.0f, 0.0f, countPlan);
    counter->setPlayerData(&data);
    Plan* waitPlan = new Plan;
    waitPlan->edges.PushBack(stop(0.0f, 50.0f, 0.0f));
    waitPlan->edges.PushBack(path(0.0f, 50.0f, 200.0f, 50.0f));
    waitPlan->edges.PushBack(stop(200.0f, 50.0f, 0.0f));
    addStack(waitPlan->edges[0], 0.0f, -1.0f, {new TAWOrder(3, false, true)});
    Player* waiter = addUnit(2, 1, 0.0f, 50.0f, waitPlan);
    waiter->setPlayerData(&data);
    counter->startPlan();
    waiter->startPlan();
    // The count is gathered from the counting orders in the plans of team 1, so it is built after
    // the plans are in place. The one counter gives 1.
    world().rebuildZoneUseCounts(1);
    ASSERT_EQ(world().getZoneUseCount(3, 1), 1);
    stepWorld(3);
    EXPECT_EQ(waiter->getPosition().x, 0.0f);
    if (counterDies) {
      counter->onKilled(world(), 20, nullptr, nullptr);
      EXPECT_EQ(world().getZoneUseCount(3, 1), 0) << "its death releases the group";
      stepWorld(2);
      EXPECT_GT(waiter->getPosition().x, 0.0f);
      continue;
    }
    stepWorld(5);  // 256 ms: the counter has not got there yet
    EXPECT_EQ(waiter->getPosition().x, 0.0f);
    // Three, five and three ticks make 11, or 352 ms. That is past the 320 ms at which the
    // counter's order runs and lets the waiter go.
    stepWorld(3);
    EXPECT_EQ(world().getZoneUseCount(3, 1), 0);
    EXPECT_GT(waiter->getPosition().x, 0.0f);
  }
}

TEST_F(ReactionTest, AWaitPointWithNeitherFlagRunsTheRestOfItsStackOnceTheGroupIsComplete) {
  Plan* plan = walkPlan(0.0f, 0.0f);
  // The order neither counts nor waits. It takes the duck order behind it out of the immediate run
  // and keeps it as a reaction until group 5 is complete.
  addStack(plan->edges[0], 0.0f, -1.0f, {new TAWOrder(5, false, false), new DuckOrder});
  Player* walker = addUnit(1, 1, 0.0f, 0.0f, plan);
  walker->setPlayerData(&data);
  Plan* countPlan = new Plan;
  // The stop of 1000 ms keeps the counter in place well past its order at 160 ms.
  countPlan->edges.PushBack(stop(0.0f, 300.0f, 1000.0f));
  addStack(countPlan->edges[0], 160.0f, -1.0f, {new TAWOrder(5, true, false)});
  Player* counter = addUnit(2, 1, 0.0f, 300.0f, countPlan);
  counter->setPlayerData(&data);
  walker->startPlan();
  counter->startPlan();
  world().rebuildZoneUseCounts(1);
  stepWorld(2);
  EXPECT_GT(walker->getPosition().x, 0.0f) << "the plan walks on at once";
  ASSERT_EQ(walker->reactions.Count(), 1);
  // Only the duck order is held back; the group order itself is not part of the reaction.
  EXPECT_EQ(walker->reactions[0]->orders.Count(), 1);
  EXPECT_EQ(walker->stance, Player::kStanding);
  stepWorld(4);  // 192 ms: the count reached 0 at 160 ms
  EXPECT_EQ(world().getZoneUseCount(5, 1), 0);
  EXPECT_TRUE(walker->reactions.IsEmpty());
  EXPECT_EQ(walker->stance, Player::kDucking) << "the deferred order ran as a copy";
  // The stack's own copy stays in the plan and is not run again.
  EXPECT_EQ(plan->edges[0]->stacks[0]->orders.Count(), 2);
}

TEST_F(ReactionTest, AUnitTakesItsSightSplitOnceOnSeeingAnEnemy) {
  Player* viewer = standingUnit(1, 1, 0.0f, 0.0f);
  Plan* flank = walkPlan(0.0f, 0.0f);
  addSplit("flank", 1, flank);
  // The other team's split has the same name, so a search by name alone could pick the wrong one.
  addSplit("flank", 2, walkPlan(0.0f, 0.0f));
  viewer->sightReaction = 2;
  viewer->sightSplitName = StringTable::insert("flank");
  standingUnit(2, 2, 200.0f, 0.0f);
  viewer->takeOrDropTarget(world(), viewer->chooseTarget(world()));
  ASSERT_EQ(viewer->plans.count(), 2);
  EXPECT_EQ(viewer->getCurrentPlan()->team, 1);
  EXPECT_EQ(viewer->getCurrentPlan()->name, flank->name);
  // Setting the reaction back to 0 is what limits the split to one use. The enemy is not taken as
  // a target either, as the split replaces the engagement.
  EXPECT_EQ(viewer->sightReaction, 0);
  EXPECT_EQ(viewer->targetId, 0);
}

TEST_F(ReactionTest, ALostTargetIsFollowedToWhereItWasLastSeen) {
  Player* viewer = standingUnit(1, 1, 0.0f, 0.0f);
  Player* enemy = standingUnit(2, 2, 300.0f, 0.0f);
  viewer->sightReaction = 1;
  viewer->loseReaction = 1;
  viewer->aimMode = Player::kAimAtPoint;
  viewer->tick(world());
  ASSERT_EQ(viewer->targetId, enemy->getId());
  // The wall fills x 150 to 160 and y -50 to 50. The line from the viewer to the enemy's new place
  // crosses it at about y = 5, so sight is cut.
  addWall(150.0f, -50.0f, 10.0f, 100.0f);
  enemy->setPosition(300.0f, 10.0f);
  viewer->tick(world());
  EXPECT_EQ(viewer->targetId, 0);
  ASSERT_EQ(viewer->plans.count(), 2);
  const Plan& chase = *viewer->getCurrentPlan();
  EXPECT_EQ(chase.onLose, 1);
  EXPECT_EQ(chase.isSplit, 1);
  EXPECT_EQ(chase.returnWhenDone, 1);
  // A chase plan is a stop, a path and a stop, so edge 2 holds the point the unit is sent to.
  ASSERT_EQ(chase.edges.Count(), 3);
  EXPECT_EQ(chase.edges[2]->getStartWaypoint().x, 300.0f);
  EXPECT_EQ(chase.edges[2]->getStartWaypoint().y, 10.0f) << "where it was when it was lost";
  EXPECT_EQ(viewer->aimMode, Player::kNoAim);
}

TEST_F(ReactionTest, AnOutOfRangeTargetIsChasedUntilItIsInRange) {
  data.maxRange = 250.0f;
  Player* viewer = standingUnit(1, 1, 0.0f, 0.0f);
  Player* enemy = standingUnit(2, 2, 200.0f, 0.0f);
  viewer->sightReaction = 1;
  viewer->outOfRangeReaction = 1;
  viewer->tick(world());
  ASSERT_EQ(viewer->targetId, enemy->getId());
  EXPECT_EQ(viewer->engaged, 1);
  // The enemy stands at 200, within the weapon's 250 but beyond this limit of 150, so the next
  // tick counts it as out of range.
  viewer->maxTargetDistance = 150.0f;
  viewer->tick(world());
  ASSERT_EQ(viewer->plans.count(), 2);
  EXPECT_EQ(viewer->getCurrentPlan()->outOfRange, 1);
  EXPECT_EQ(viewer->engaged, 0);
  // At 220 the enemy is still too far away. The running chase gets a new end point instead of a
  // second chase being pushed on top.
  enemy->setPosition(220.0f, 0.0f);
  viewer->tick(world());
  ASSERT_EQ(viewer->plans.count(), 2) << "the chase goes on";
  EXPECT_EQ(viewer->getCurrentPlan()->edges[2]->getStartWaypoint().x, 220.0f);
  enemy->setPosition(100.0f, 0.0f);
  viewer->tick(world());
  EXPECT_EQ(viewer->plans.count(), 1) << "in range the chase ends";
  EXPECT_EQ(viewer->engaged, 1);
}

TEST_F(ReactionTest, AHeardNoiseIsGoneToAndEngaged) {
  Player* listener = standingUnit(1, 1, 0.0f, 0.0f);
  Player* source = standingUnit(2, 2, -300.0f, 0.0f);
  // The source is behind the listener and also behind this wall, so the reaction can only come
  // from hearing.
  addWall(-150.0f, -50.0f, 10.0f, 100.0f);
  listener->hearReaction = 1;
  listener->unaware = 1;
  // The shot is only noted here; the plan is made in the following tick, which also clears the
  // note.
  listener->noticeShot(source, -300.0f, 0.0f, false);
  listener->tick(world());
  EXPECT_EQ(listener->unaware, 0);
  EXPECT_EQ(listener->heardNoise, 0);
  ASSERT_EQ(listener->plans.count(), 2);
  EXPECT_EQ(listener->getCurrentPlan()->onHear, 1);
  EXPECT_EQ(listener->getCurrentPlan()->reactionSourceId, source->getId());
  EXPECT_EQ(listener->getCurrentPlan()->edges[2]->getStartWaypoint().x, -300.0f);
  EXPECT_EQ(listener->sightReaction, 1);
  // The same unit heard again by ear does not make a second plan.
  listener->noticeShot(source, -300.0f, 0.0f, false);
  listener->tick(world());
  EXPECT_EQ(listener->plans.count(), 2);
}

TEST_F(ReactionTest, ALookPointComesIntoViewIsWatchedAndLeft) {
  data.postBreachTTAPenalty = 300;
  Player* unit = standingUnit(1, 1, 0.0f, 0.0f);
  // The wall spans x 50 to 60 and y -100 to 100. It hides the point at (200, 0) and leaves the one
  // at (0, 200) open, which explains the different flags below.
  addWall(50.0f, -100.0f, 10.0f, 200.0f);
  unit->addLookPoint(200.0f, 0.0f, 1, 64);
  unit->addLookPoint(0.0f, 200.0f, 1, 64);
  ASSERT_EQ(unit->lookPoints.Count(), 2);
  EXPECT_EQ(unit->lookPoints[0].inView, 0);
  EXPECT_EQ(unit->lookPoints[0].breachFlag, 1);
  EXPECT_EQ(unit->lookPoints[1].inView, 1);
  EXPECT_EQ(unit->lookPoints[1].breachFlag, 0);
  // Marked as hidden by hand, so that the next update sees the point come into view.
  unit->lookPoints[1].inView = 0;
  unit->updateLookPoints();
  EXPECT_EQ(unit->lookPoints[0].x, 0.0f) << "the point in view moved first";
  EXPECT_EQ(unit->lookPoints[0].inView, 1);
  const float aim = unit->timeToAim;
  for (int i = 0; i < 3; ++i) unit->updateLookPoints();
  ASSERT_EQ(unit->lookPoints.Count(), 1);
  // Three updates add 300 in all, so the penalty is charged once and not on every tick.
  EXPECT_EQ(unit->timeToAim, aim + 300.0f);
  EXPECT_EQ(unit->breachTime, 0);
}

TEST_F(ReactionTest, ATurnWaitHoldsUntilThePlaybackHasPassedIt) {
  TurnWaitOrder wait(4992.0f);
  Player* unit = standingUnit(1, 2, 0.0f, 0.0f);
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  manager->turnStartTime = 4992.0f;
  manager->activeTeam = 1;
  unit->prioritiseUnit(7);
  manager->playbackTime = 4992.0f;
  // Playback exactly at the wait's time is not enough; the order is done from the next tick, 5024.
  EXPECT_FALSE(wait.isDone(progress));
  manager->playbackTime = 5024.0f;
  // Asking is not free of effects: once the time has passed, the call also clears the unit's
  // priorities and sets its sight reaction.
  EXPECT_TRUE(wait.isDone(progress));
  EXPECT_TRUE(unit->prioritisedIds.IsEmpty()) << "the other side starts its turn afresh";
  EXPECT_EQ(unit->sightReaction, 1);
}

TEST_F(ReactionTest, IndirectFireWaitsForAimAndReloadAndNotInTheOpponentsRuns) {
  data.canIndirectFire = true;
  data.projectileType = 2;
  data.newTargetAdd = 0;
  data.timeBetweenRounds = 300;
  for (const bool planning : {false, true}) {
    world().clearUnits();
    // A grenade left from the first run would otherwise be found in the second, where none may be
    // thrown.
    world().clearObjects();
    Player* unit = standingUnit(1, 1, 0.0f, 0.0f);
    unit->timeToAim = 500.6f;
    // 1000 ms since the last shot is more than the 300 between rounds, so reloading adds nothing
    // and the delay is the aim time alone, 500.6 cut to 500.
    unit->timeSinceShot = 1000.0f;
    manager->aiStepping = planning;
    IndirectFireOrder order(0.0f, -200.0f);
    PlanProgress& progress = *unit->getCurrentPlanProgress();
    order.onStartExec(progress);
    EXPECT_EQ(unit->indirectFireDelay, 500);
    EXPECT_EQ(unit->turnTarget, 0.0f);
    int continues = 0;
    // The bound of 100 ends the loop even if the order never finishes.
    while (!order.isDone(progress) && continues < 100) {
      order.continueExec(progress);
      ++continues;
    }
    // Each continue takes off 32 ms. After 15 the delay is still 500 - 480 = 20; the 16th brings
    // it to -12 and the order is done. Planning runs take just as long but throw nothing.
    EXPECT_EQ(continues, 16);
    EXPECT_EQ(unit->indirectFireDelay, -12);
    bool thrown = false;
    for (WorldObject* object : world().getObjects()) thrown |= dynamic_cast<Grenade*>(object) != nullptr;
    EXPECT_EQ(thrown, !planning);
  }
  // The last pass leaves this switched on, so it is reset by hand.
  manager->aiStepping = false;
}

TEST_F(ReactionTest, TheSuicideOrderKillsByTheOrdinaryRoadAndDetonateSetsOffCharges) {
  data.weaponArg1 = 50.0f;
  Player* unit = standingUnit(1, 1, 0.0f, 0.0f);
  auto* charge = new Grenade;
  FireRequest request;
  request.world = &world();
  request.shooter = unit;
  request.kind = 2;
  // Far from the unit at (0, 0), so the blast is kept apart from the death that the suicide order
  // has to cause.
  request.startX = 500.0f;
  request.startY = 500.0f;
  request.dirX = 1.0f;
  request.distance = 1.0f;
  ASSERT_TRUE(charge->launch(request));
  charge->setId(manager->takeNextObjectId());
  // The detonate order works from this list of ids, so the charge needs its id before it is
  // entered here.
  unit->thrownObjectIds.PushBack(charge->getId());
  DetonateOrder detonate;
  detonate.onStartExec(*unit->getCurrentPlanProgress());
  EXPECT_TRUE(unit->thrownObjectIds.IsEmpty());
  EXPECT_EQ(world().getExplosions().size(), 1u);
  SuicideOrder suicide;
  suicide.onStartExec(*unit->getCurrentPlanProgress());
  EXPECT_EQ(unit->alive, 0);
  const KillLogEntry* death = nullptr;
  for (const KillLogEntry& entry : world().getKillLog()) {
    if (entry.victimId == unit->getId()) death = &entry;
  }
  ASSERT_NE(death, nullptr);
  // Shooter -1 and category 2 are what a death without a killer logs, so the order takes the same
  // way as other deaths.
  EXPECT_EQ(death->shooterId, -1);
  EXPECT_EQ(death->events.back().code, 2);
}

TEST_F(ReactionTest, AHackHoldsForThePanelsTimeAndOpensTheZonesItNames) {
  Player* unit = standingUnit(1, 1, 0.0f, 0.0f);
  auto* far = new HackPanel;
  far->setId(70);
  far->setPosition(100.0f, 0.0f);
  far->setTriggerPrefix(StringTable::insert("vault"));
  // The distant panel is entered first, so an order that simply took the first panel in the list
  // would end up with 70.
  world().getObjects().push_back(far);
  auto* panel = new HackPanel;
  panel->setId(71);
  panel->setPosition(30.0f, 0.0f);
  panel->setHackTime(100.0f);
  panel->setTriggerPrefix(StringTable::insert("room1"));
  world().getObjects().push_back(panel);
  for (const char* name : {"room1a", "room2", "room1b"}) {
    auto* zone = new Trigger(StringTable::insert(name));
    zone->setRect({500.0f, 500.0f, 10.0f, 10.0f});
    manager->getEncounter()->addTrigger(zone);
  }
  HackPanelOrder order;
  PlanProgress& progress = *unit->getCurrentPlanProgress();
  manager->playbackTime = 320.0f;
  order.onStartExec(progress);
  EXPECT_EQ(order.panelId, 71) << "the panel within reach";
  manager->playbackTime = 416.0f;
  EXPECT_FALSE(order.isDone(progress));
  // The hack began at 320 and takes 100, so it ends at 420. The tick at 416 is too early and 448
  // is the first one past it.
  manager->playbackTime = 448.0f;
  EXPECT_TRUE(order.isDone(progress));
  // Hacked zones are kept per team, here team 1. The prefix "room1" matches two of the three
  // names, and they stay in the order in which the triggers were added.
  ASSERT_EQ(world().hackedZones[1].size(), 2u);
  EXPECT_STREQ(world().hackedZones[1][0]->name, "room1a");
  EXPECT_STREQ(world().hackedZones[1][1]->name, "room1b");
  // Without a panel in reach the order is done at once.
  unit->setPosition(400.0f, 400.0f);
  // The same order object is started again, so the start must not hold on to panel 71 from the
  // first run.
  order.onStartExec(progress);
  EXPECT_TRUE(order.isDone(progress));
}

}  // namespace
