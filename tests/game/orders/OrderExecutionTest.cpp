// What the orders do to their unit when the plan step runs them.
#include <gtest/gtest.h>

#include <functional>

#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/ViewOrders.h"
#include "game/sim/MatchRules.h"
#include "tests/game/orders/PlanUnitSupport.h"

namespace {

// Fixture for the order tests: SetUp puts one unit, id 1 on side 1, at the origin with a walk
// plan. The tests start orders against that unit's plan progress and then read the unit's fields.
// The table test adds units of its own, since its rows would otherwise see one another's changes.
class OrderExecutionTest : public PlanUnitTest {
 protected:
  void SetUp() override {
    PlanUnitTest::SetUp();
    // Expected values further down come from these two settings. SetMaxTargetDistanceOrder(-1) has
    // to bring a limit of 300 back to 1000, while asking for 1000 outright must leave the 300 in
    // place, and NormalFOVOrder has to bring a view of 360 back to 70. Change a number here and
    // those rows change with it.
    data.maxRange = 1000.0f;
    data.visAngle = 70.0f;
    unit = addUnit(1, 1, 0.0f, 0.0f, walkPlan(0.0f, 0.0f));
    // Orders are handed a progress record and not a unit, so this one, taken from the unit's
    // current plan, is what ties an order to the unit.
    progress = unit->getCurrentPlanProgress();
  }
  // Starts the order for the unit; true when it is done at once.
  bool run(Order& order) {
    // continueExec is not called here, so a false result means the order still has work for later
    // ticks. A test of such an order must then drive continueExec itself.
    order.onStartExec(*progress);
    return order.isDone(*progress);
  }

  Player* unit = nullptr;
  PlanProgress* progress = nullptr;
};

// One row of the table test. make returns a new order that the loop deletes, before puts the unit
// into a state the order has to change or respect, and check reads the unit after the order has
// started.
struct Case {
  const char* name;
  std::function<Order*()> make;
  std::function<void(Player&)> before;
  std::function<void(const Player&)> check;
};

// Table of orders that finish in onStartExec. Where the expected result could equal the state of a
// new unit, the row's before step first sets something else, as OnHearContinue does by going from
// 3 to 0.
TEST_F(OrderExecutionTest, OrdersThatSetTheUnitsStateAndAreDoneAtOnce) {
  auto none = [](Player&) {};
  const Case cases[] = {
      {"SimpleAim", [] { return new SimpleAimOrder(45.0f); },
       [](Player& u) { u.setAim(Player::kAimAtPoint, 1.0f, 1.0f, false); },
       [](const Player& u) {
         // The order drops the earlier aim point and records a heading to turn to. The unit is
         // still turning at this stage, so the target of 45 is checked and not the direction it
         // faces.
         EXPECT_EQ(u.turning, 1);
         EXPECT_EQ(u.turnTarget, 45.0f);
         EXPECT_EQ(u.aimMode, Player::kNoAim);
       }},
      {"AimPoint", [] { return new AimPointOrder(10.0f, 20.0f); }, none,
       [](const Player& u) {
         EXPECT_EQ(u.aimMode, Player::kAimAtPoint);
         EXPECT_EQ(u.aimY, 20.0f);
       }},
      {"MoveAimDirection", [] { return new MoveAimDirectionOrder(0.0f, -1.0f); }, none,
       [](const Player& u) {
         // The direction is stored as given, with y still -1, under a different aim mode from the
         // AimPoint row. This order also sets sightReaction to 1.
         EXPECT_EQ(u.aimMode, Player::kAimAlongDirection);
         EXPECT_EQ(u.aimY, -1.0f);
         EXPECT_EQ(u.sightReaction, 1);
       }},
      {"CancelMoveAim", [] { return new CancelMoveAimOrder; },
       [](Player& u) { u.setAim(Player::kAimAtPoint, 1.0f, 1.0f, false); },
       [](const Player& u) { EXPECT_EQ(u.aimMode, Player::kNoAim); }},
      {"Duck", [] { return new DuckOrder; }, none,
       [](const Player& u) { EXPECT_EQ(u.stance, Player::kDucking); }},
      {"Prone", [] { return new ProneOrder; }, none,
       [](const Player& u) { EXPECT_EQ(u.stance, Player::kProne); }},
      {"Stand", [] { return new StandOrder; }, [](Player& u) { u.setStance(Player::kDucking); },
       [](const Player& u) { EXPECT_EQ(u.stance, Player::kStanding); }},
      {"EOS", [] { return new EOSOrder; }, none,
       [](const Player& u) { EXPECT_EQ(u.sightReaction, 1); }},
      {"COS", [] { return new COSOrder; },
       [](Player& u) {
         // Both fields start away from their expected values, so the row shows that COS resets the
         // reaction and clears the aim as well.
         u.sightReaction = 1;
         u.setAim(Player::kAimAtPoint, 1.0f, 1.0f, false);
       },
       [](const Player& u) {
         EXPECT_EQ(u.sightReaction, 0);
         EXPECT_EQ(u.aimMode, Player::kNoAim);
       }},
      {"PrioritiseLast", [] { return new PrioritiseEnemyOrder(7, 1); },
       [](Player& u) {
         // 7 is in the list before the order runs, so the count has to stay at 2: the order places
         // the id and does not add it twice. With 1 as the second argument it ends up at index 1,
         // the last place.
         u.prioritiseUnit(7);
         u.prioritiseUnit(8);
       },
       [](const Player& u) {
         ASSERT_EQ(u.prioritisedIds.Count(), 2);
         EXPECT_EQ(u.prioritisedIds[1], 7);
       }},
      {"PrioritiseFirst", [] { return new PrioritiseEnemyOrder(8, 0); },
       [](Player& u) {
         // 8 starts on the ignore list. Prioritising it has to take it off that list as well as
         // put it in front of 7, because an id should not stand in both lists.
         u.prioritiseUnit(7);
         u.ignoreUnit(8);
       },
       [](const Player& u) {
         EXPECT_EQ(u.prioritisedIds[0], 8);
         EXPECT_TRUE(u.ignoredIds.IsEmpty());
       }},
      {"Ignore", [] { return new IgnoreEnemyOrder(7); }, [](Player& u) { u.prioritiseUnit(7); },
       [](const Player& u) {
         // The reverse of the row above: ignoring 7 removes it from the prioritised ids and leaves
         // it as the single ignored id.
         EXPECT_TRUE(u.prioritisedIds.IsEmpty());
         EXPECT_EQ(u.ignoredIds.Count(), 1);
       }},
      {"Unprioritise", [] { return new UnprioritiseEnemyOrder(7); },
       [](Player& u) { u.ignoreUnit(7); },
       [](const Player& u) { EXPECT_TRUE(u.ignoredIds.IsEmpty()); }},
      {"ClearIgnoreZones", [] { return new ClearIgnoreZonesOrder; },
       [](Player& u) {
         // One entry goes into each of the four lists, two of unit ids and two of zone names,
         // because the order empties them together and not just the ignored zones its name
         // mentions.
         u.prioritiseUnit(3);
         u.ignoreUnit(4);
         u.ignoreZoneIds.PushBack(StringTable::insert("a"));
         u.targetZoneIds.PushBack(StringTable::insert("b"));
       },
       [](const Player& u) {
         EXPECT_TRUE(u.prioritisedIds.IsEmpty());
         EXPECT_TRUE(u.ignoredIds.IsEmpty());
         EXPECT_TRUE(u.ignoreZoneIds.IsEmpty());
         EXPECT_TRUE(u.targetZoneIds.IsEmpty());
       }},
      {"ResetTargeting", [] { return new ResetTargetingOrder; },
       [](Player& u) {
         u.ignoreUnit(4);
         u.setAim(Player::kAimAtPoint, 1.0f, 1.0f, false);
       },
       [](const Player& u) {
         EXPECT_TRUE(u.ignoredIds.IsEmpty());
         EXPECT_EQ(u.aimMode, Player::kNoAim);
       }},
      {"Accuracy", [] { return new AccuracyOrder(0.25f); }, none,
       [](const Player& u) { EXPECT_EQ(u.aimThreshold, 0.25f); }},
      {"SOS", [] { return new SOSOrder(StringTable::insert("flank")); }, none,
       [](const Player& u) {
         // The split name is compared by inserting the same text again, which relies on
         // StringTable giving equal entries for equal text. The reaction is 2 here, against 1 for
         // EOS and 0 for COS.
         EXPECT_EQ(u.sightReaction, 2);
         EXPECT_EQ(u.sightSplitName, StringTable::insert("flank"));
       }},
      {"OnHearSplitInvestigate",
       [] { return new OnHearSplitInvestigateOrder(StringTable::insert("look")); }, none,
       [](const Player& u) {
         // The hearing orders share one field and differ by its value: continue is 0, engage 1,
         // split 2, investigate 3 and look 4. The two split orders also take a name.
         EXPECT_EQ(u.hearReaction, 3);
         EXPECT_EQ(u.hearSplitName, StringTable::insert("look"));
       }},
      {"OnHearSplit", [] { return new OnHearSplitOrder(StringTable::insert("go")); }, none,
       [](const Player& u) { EXPECT_EQ(u.hearReaction, 2); }},
      {"OnHearEngage", [] { return new OnHearEngageOrder; }, none,
       [](const Player& u) { EXPECT_EQ(u.hearReaction, 1); }},
      {"OnHearContinue", [] { return new OnHearContinueOrder; },
       [](Player& u) { u.hearReaction = 3; },
       [](const Player& u) { EXPECT_EQ(u.hearReaction, 0); }},
      {"OnHearLook", [] { return new OnHearLookOrder; }, none,
       [](const Player& u) { EXPECT_EQ(u.hearReaction, 4); }},
      {"OnLose", [] { return new OnLoseOrder(StringTable::insert("back"), 3); }, none,
       [](const Player& u) {
         // The second argument goes straight into loseReaction, next to the split name. The
         // out-of-range row works the same way with its own pair of fields.
         EXPECT_EQ(u.loseReaction, 3);
         EXPECT_EQ(u.loseSplitName, StringTable::insert("back"));
       }},
      {"OutOfRange", [] { return new OutOfRangeOrder(StringTable::insert("chase"), 2); }, none,
       [](const Player& u) {
         EXPECT_EQ(u.outOfRangeReaction, 2);
         EXPECT_EQ(u.outOfRangeSplitName, StringTable::insert("chase"));
       }},
      {"PES", [] { return new PESOrder(StringTable::insert("after")); }, none,
       [](const Player& u) { EXPECT_EQ(u.pesSplitName, StringTable::insert("after")); }},
      {"MakeAware", [] { return new MakeAwareOrder(true); }, none,
       [](const Player& u) { EXPECT_EQ(u.unaware, 1); }},
      {"MaxDistanceLower", [] { return new SetMaxTargetDistanceOrder(300.0f); }, none,
       [](const Player& u) { EXPECT_EQ(u.maxTargetDistance, 300.0f); }},
      {"MaxDistanceNotRaised", [] { return new SetMaxTargetDistanceOrder(1000.0f); },
       [](Player& u) { u.maxTargetDistance = 300.0f; },
       [](const Player& u) { EXPECT_EQ(u.maxTargetDistance, 300.0f); }},
      {"MaxDistanceRestored", [] { return new SetMaxTargetDistanceOrder(-1.0f); },
       [](Player& u) { u.maxTargetDistance = 300.0f; },
       [](const Player& u) { EXPECT_EQ(u.maxTargetDistance, 1000.0f); }},
      {"SetWalking", [] { return new SetWalkingOrder(true); }, none,
       [](const Player& u) { EXPECT_EQ(u.walking, 1); }},
      {"CannotSelect", [] { return new CannotSelectOrder(5); }, none,
       [](const Player& u) { EXPECT_EQ(u.cannotSelect, 1); }},
      {"IgnoreZone", [] { return new IgnoreZoneOrder(StringTable::insert("yard")); }, none,
       [](const Player& u) {
         ASSERT_EQ(u.ignoreZoneIds.Count(), 1);
         EXPECT_EQ(u.ignoreZoneIds[0], StringTable::insert("yard"));
       }},
      {"TargetZone", [] { return new TargetZoneOrder(StringTable::insert("yard")); }, none,
       [](const Player& u) {
         // Naming a target zone does not make the unit react to what it sees: sightReaction has to
         // stay 0, unlike the orders that target a unit.
         EXPECT_EQ(u.targetZoneIds.Count(), 1);
         EXPECT_EQ(u.sightReaction, 0);
       }},
      {"CheckLocation2", [] { return new CheckLocationOrder2(30.0f, 40.0f, true); }, none,
       [](const Player& u) {
         // This order is done at once because it queues a look point with a watch time of 250,
         // whereas CheckLocationOrder holds the plan for ten ticks. The count is asserted first,
         // as the next lines index the list.
         ASSERT_EQ(u.lookPoints.Count(), 1);
         EXPECT_EQ(u.lookPoints[0].x, 30.0f);
         EXPECT_EQ(u.lookPoints[0].watchTime, 250);
       }},
      {"NormalFOV", [] { return new NormalFOVOrder; }, [](Player& u) { u.setFOV(360.0f); },
       [](const Player& u) { EXPECT_EQ(u.fovAngle, 70.0f); }},
      {"FOV180", [] { return new FOV180Order; }, none,
       [](const Player& u) { EXPECT_EQ(u.fovAngle, 180.0f); }},
      {"FOV270", [] { return new FOV270Order; }, none,
       [](const Player& u) { EXPECT_EQ(u.fovAngle, 270.0f); }},
      {"FOV360", [] { return new FOV360Order; }, none,
       [](const Player& u) { EXPECT_EQ(u.fovAngle, 360.0f); }},
      {"MoveAim2", [] { return new MoveAimOrder2(5.0f, 6.0f, true); }, none,
       [](const Player& u) {
         // The third constructor argument ends up in aimChecked. The aim is a point and not a
         // direction, so x keeps the 5 it was given.
         EXPECT_EQ(u.aimMode, Player::kAimAtPoint);
         EXPECT_EQ(u.aimX, 5.0f);
         EXPECT_EQ(u.aimChecked, 1);
         EXPECT_EQ(u.sightReaction, 1);
       }},
      {"Deactivate", [] { return new DeactivateOrder; }, none,
       [](const Player& u) {
         EXPECT_EQ(u.inactive, 1);
         EXPECT_EQ(u.revealedOnHide, 0);
       }},
      {"Reactivate", [] { return new ReactivateOrder; }, [](Player& u) { u.inactive = 1; },
       [](const Player& u) { EXPECT_EQ(u.inactive, 0); }},
      {"EOA", [] { return new EOAOrder(true); }, none,
       [](const Player& u) { EXPECT_EQ(u.avoidLosingDuels, 1); }},
      {"CancelSideStatus", [] { return new CancelSideStatusOrder; },
       [](Player& u) { u.sideUnit = 2; }, [](const Player& u) { EXPECT_EQ(u.sideUnit, 0); }},
      {"CanGetBoxes", [] { return new CanGetBoxesOrder(true); }, none,
       [](const Player& u) { EXPECT_EQ(u.canGetBoxes, 1); }},
      {"SetSpeed", [] { return new SetSpeedOrder(2.5f); }, none,
       [](const Player& u) {
         // A speed of 2.5 is stored together with the flag that puts it into use. The next row
         // passes a negative speed.
         EXPECT_EQ(u.useSpeedOverride, 1);
         EXPECT_EQ(u.speedOverride, 2.5f);
       }},
      {"SetSpeedNone", [] { return new SetSpeedOrder(-1.0f); },
       [](Player& u) {
         u.useSpeedOverride = 1;
         u.speedOverride = 2.5f;
       },
       [](const Player& u) {
         // A negative speed does not switch the override off. The flag stays 1 and the speed
         // becomes 0, so -1 and 2.5 differ in the value alone.
         EXPECT_EQ(u.useSpeedOverride, 1);
         EXPECT_EQ(u.speedOverride, 0.0f);
       }},
      {"JoinGroupOnce", [] { return new JoinGoActiveGroupOrder(4); },
       [](Player& u) { u.addSideCancelId(4); },
       [](const Player& u) { EXPECT_EQ(u.sideCancelIds.Count(), 1); }},
      {"MakeUntargetable", [] { return new MakeUntargetableOrder(true); }, none,
       [](const Player& u) { EXPECT_EQ(u.untargetable, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The new unit shares side 1 with the fixture's unit but has id 2, so a row cannot pass or
    // fail on what an earlier row left behind.
    Player* fresh = addUnit(2, 1, 0.0f, 0.0f, walkPlan(0.0f, 0.0f));
    c.before(*fresh);
    Order* order = c.make();
    // This reference leads into the new unit's plan progress, so it must not be used once the unit
    // is deleted at the end of the pass.
    PlanProgress& record = *fresh->getCurrentPlanProgress();
    order->onStartExec(record);
    EXPECT_TRUE(order->isDone(record));
    c.check(*fresh);
    delete order;
    // The unit is detached before it is deleted, so the world is not left holding a dead pointer
    // when the next row adds another unit with id 2.
    world().detach(fresh);
    delete fresh;
  }
}

// With projectileType 1 and autoCOS set, EOS, COS and target orders have to leave the unit alone.
// The starting reaction of 2 is neither the 1 that EOS and targeting set nor the 0 that COS sets,
// so an order that got through would show.
TEST_F(OrderExecutionTest, SightOrdersRespectTheUnitType) {
  data.projectileType = 1;
  data.autoCOS = true;
  unit->sightReaction = 2;
  unit->setAim(Player::kAimAtPoint, 3.0f, 3.0f, false);
  EOSOrder eos;
  COSOrder cos;
  TargetEnemyOrder target(9);
  run(eos);
  run(cos);
  run(target);
  EXPECT_EQ(unit->sightReaction, 2);
  EXPECT_EQ(unit->aimMode, Player::kAimAtPoint);
}

TEST_F(OrderExecutionTest, CheckingALocationLooksForTenTicksThenRestoresTheAim) {
  // The first pass starts with an aim along a direction and the second with none, because the
  // order has to put back whichever it found. clearAim wipes the aim left by the pass before.
  for (const bool aimed : {true, false}) {
    unit->clearAim();
    if (aimed) unit->setAim(Player::kAimAlongDirection, 0.0f, -1.0f, false);
    CheckLocationOrder look(50.0f, 60.0f);
    EXPECT_FALSE(run(look));
    EXPECT_EQ(unit->aimMode, Player::kAimAtPoint);
    EXPECT_EQ(unit->aimX, 50.0f);
    int continues = 0;
    do {
      // The loop stops at 20 so that an order that never finishes fails the count below instead of
      // hanging the test run.
      look.continueExec(*progress);
      ++continues;
    } while (!look.isDone(*progress) && continues < 20);
    EXPECT_EQ(continues, 10);
    // Both passes must end at 320, although they use the same unit and a new order. Time from the
    // first check therefore must not carry over into the second.
    EXPECT_EQ(unit->checkTime, 320.0f);
    EXPECT_EQ(unit->aimMode, aimed ? Player::kAimAlongDirection : Player::kNoAim);
    if (aimed) {
      // Having the old mode back is not enough; the direction stored with it must return too,
      // after the look had replaced it with the point (50, 60).
      EXPECT_EQ(unit->aimY, -1.0f);
    }
  }
}

TEST_F(OrderExecutionTest, MoveAimFollowsTheFocusAimSwitch) {
  MoveAimOrder order(100.0f, 0.0f, false);
  order.setPlace(50.0f, 0.0f);
  // matchRules() is state shared beyond this test, so the switch is set before each run and put
  // back to false at the end.
  matchRules().focusAim = false;
  run(order);
  EXPECT_EQ(unit->aimMode, Player::kAimAlongDirection);
  EXPECT_EQ(unit->aimX, 100.0f);
  EXPECT_EQ(unit->sightReaction, 1);
  matchRules().focusAim = true;
  run(order);
  EXPECT_EQ(unit->aimMode, Player::kAimAtPoint);
  // The same order now gives a point: the aim reaches 100 from the place at x 50, so x is 50 + 100
  // = 150. With the switch off, the 100 itself was stored as a direction.
  EXPECT_EQ(unit->aimX, 150.0f);
  matchRules().focusAim = false;
}

TEST_F(OrderExecutionTest, AttackingAnEnemyTurnsTowardsItUntilItIsDead) {
  Player* enemy = addUnit(5, 2, 0.0f, -100.0f, walkPlan(0.0f, 0.0f));
  // The enemy is moved after being added. From the origin, (0, -100) would be heading 0 and (100,
  // 0) is heading 90, so the expected 90 shows that the order uses the current position and not
  // the starting one.
  enemy->setPosition(100.0f, 0.0f);
  unit->prioritiseUnit(3);
  unit->setAim(Player::kAimAtPoint, 3.0f, 3.0f, false);
  AttackEnemyOrder attack(5);
  EXPECT_FALSE(run(attack));
  // 3 was prioritised first, yet the attacked enemy has to stand in front of it.
  EXPECT_EQ(unit->prioritisedIds[0], 5);
  EXPECT_EQ(unit->aimMode, Player::kNoAim);
  EXPECT_EQ(unit->turning, 1);
  EXPECT_FLOAT_EQ(unit->turnTarget, 90.0f);
  enemy->alive = 0;
  // The order is not started or continued again here: isDone itself has to notice that the enemy
  // is no longer alive.
  EXPECT_TRUE(attack.isDone(*progress));
  AttackEnemyOrder nobody(77);
  // The attack on 5 left turning at 1, so it is reset first. An id that no unit has must finish at
  // once and must not start a turn.
  unit->turning = 0;
  EXPECT_TRUE(run(nobody));
  EXPECT_EQ(unit->turning, 0);
}

TEST_F(OrderExecutionTest, TargetingAnEnemyIgnoresEveryOtherEnemy) {
  // 5 and 6 are on the other side and 7 is on the unit's own. Targeting 5 must therefore ignore 6
  // alone: 5 is the target, 7 is no enemy, and the earlier entry 9 is dropped when the list is
  // made anew.
  addUnit(5, 2, 10.0f, 10.0f, nullptr);
  addUnit(6, 2, 20.0f, 10.0f, nullptr);
  addUnit(7, 1, 30.0f, 10.0f, nullptr);
  unit->prioritiseUnit(6);
  unit->ignoreUnit(9);
  TargetEnemyOrder target(5);
  EXPECT_TRUE(run(target));
  ASSERT_EQ(unit->ignoredIds.Count(), 1);
  EXPECT_EQ(unit->ignoredIds[0], 6);
  EXPECT_TRUE(unit->prioritisedIds.IsEmpty());
  EXPECT_EQ(unit->sightReaction, 1);
  // A target the unit ignores is only taken off the ignore list.
  TargetEnemyOrder again(6);
  // 6 is on the ignore list by now. If this order rebuilt the list as the first one did, 5 would
  // be in it; the expected empty list shows that it stops after removing 6.
  run(again);
  EXPECT_TRUE(unit->ignoredIds.IsEmpty());
}

TEST_F(OrderExecutionTest, OrdersOfAUnitThatIsGoneDoNothing) {
  // No unit has id 99, so looking up the unit finds nothing. Each call has to cope with that,
  // including continueExec.
  PlanProgress orphan(99, nullptr);
  DuckOrder duck;
  CheckLocationOrder look(1.0f, 1.0f);
  duck.onStartExec(orphan);
  look.onStartExec(orphan);
  look.continueExec(orphan);
  // Looking at a location takes ten ticks for a real unit, but without one it must count as done,
  // or the plan would wait for a unit that is gone. The fixture's unit keeps standing, so the duck
  // did not land on it instead.
  EXPECT_TRUE(look.isDone(orphan));
  EXPECT_EQ(unit->stance, Player::kStanding);
}

}  // namespace
