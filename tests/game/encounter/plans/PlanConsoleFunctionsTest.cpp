// The scripts' plan entries on a ScriptEncounter's encounter and on the live
// match: waypoints, waits, orders by name, cuts, escape routes and ignores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Order.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/SimObject.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// The debug log reads VORSK_LOG once, at its first use: set before any test runs.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

// Sets up a script encounter registered as "Arena", with a game zone and one grunt of team 1 at
// (100, 100). Some entries are plain functions that take the encounter's name first, others are
// methods called on the held object; both find a unit by its id. Arguments travel as text, which
// is why the id is kept as a number and as a string. Most tests call an entry and then look at the
// plan's edges and order stacks directly.
class PlanConsoleFunctionsTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    grunt = new PlayerData;
    grunt->name = StringTable::insert("Grunt");
    ASSERT_TRUE(grunt->registerObject());
    sniper = new PlayerData;
    sniper->name = StringTable::insert("Sniper");
    ASSERT_TRUE(sniper->registerObject());
    held = new ScriptEncounter;
    // The name given here is what the function entries use to find the encounter.
    ASSERT_TRUE(held->registerObject("Arena"));
    held->newEncounter();
    auto* zone = new Trigger(StringTable::insert("gameZone"));
    zone->setRect({0.0f, 0.0f, 1000.0f, 1000.0f});
    held->getEncounter()->addTrigger(zone);
    a = held->getEncounter()->addUnit(100.0f, 100.0f, 1, grunt, "");
    aText = std::to_string(a);
  }
  // The types go last: the units of the held encounter and those a test adds to the match's world
  // are both made from them.
  void TearDown() override {
    held->deleteObject();
    MatchTest::TearDown();
    grunt->deleteObject();
    sniper->deleteObject();
  }
  // The id must belong to a unit of the held encounter, because the lookup result is used without
  // a check.
  Plan& planOf(std::int32_t id) { return *held->getEncounter()->findUnitById(id)->getFirstPlan(); }
  std::int32_t edges() { return Con::toInt(Con::executef("getNumberOfEdgesInPlan", "Arena", aText)); }
  // Gives null when the plan's last edge has no orders, so tests assert the result before they use
  // it. The pointer is into the plan itself.
  const OrderStack* lastStack() {
    const PlanEdge* last = planOf(a).edges.Back();
    return last->stacks.IsEmpty() ? nullptr : last->stacks.Back();
  }

  PlayerData* grunt = nullptr;
  PlayerData* sniper = nullptr;
  ScriptEncounter* held = nullptr;
  std::int32_t a = 0;
  std::string aText;
};

TEST_F(PlanConsoleFunctionsTest, WaypointsAbsoluteAndRelative) {
  // A new plan is just its start waypoint. Each added waypoint brings a path edge and a waypoint
  // edge, so the count goes 1, 3, 5.
  EXPECT_EQ(edges(), 1);
  Con::executef("planAddWaypoint", "Arena", aText, "200", "100", "");
  EXPECT_EQ(edges(), 3);
  // The offset counts from the plan's last position, (200, 100), and not from the unit at (100,
  // 100).
  Con::executef("planAddWaypoint", "Arena", aText, "10", "0", "relative");
  EXPECT_STREQ(Con::executef("getCurrentPlanPos", "Arena", aText), "210 100");
  // Outside the game zone the point moves towards its centre.
  Con::executef("planAddWaypoint", "Arena", aText, "-30", "500", "");
  EXPECT_STREQ(Con::executef("getCurrentPlanPos", "Arena", aText), "20 500");
  EXPECT_STREQ(Con::executef("planMakePosValidForMove", "Arena", "500", "500"), "500 500");
  Con::executef(held, "planRemoveLastWaypoint", aText);
  EXPECT_EQ(edges(), 5);
  Con::executef(held, "planRemoveLastWaypoint", aText);
  // The calls take the plan from seven edges to five, three and one. The call after this one finds
  // just the start waypoint, which cannot be removed.
  Con::executef(held, "planRemoveLastWaypoint", aText);
  EXPECT_EQ(edges(), 1);
  Con::executef(held, "planRemoveLastWaypoint", aText);
  EXPECT_EQ(edges(), 1);
}

TEST_F(PlanConsoleFunctionsTest, OrdersByNameAndArgumentCount) {
  Con::executef("planAddWaypoint", "Arena", aText, "200", "100", "");
  // The argument before the name marks a test-only call. Whatever follows the name are the order's
  // own arguments, and their number must fit the order.
  Con::executef("planAddOrder", "Arena", aText, "0", "DuckOrder");
  ASSERT_NE(lastStack(), nullptr);
  EXPECT_EQ(lastStack()->orders.Count(), 1);
  // A wrong argument count, an unknown name and a test-only call add nothing.
  Con::executef("planAddOrder", "Arena", aText, "0", "DuckOrder", "1");
  Con::executef("planAddOrder", "Arena", aText, "0", "NoSuchOrder");
  Con::executef("planAddOrder", "Arena", aText, "true", "StandOrder");
  EXPECT_EQ(lastStack()->orders.Count(), 1);
  // No waiting time is added between these calls, so the four orders join the duck order in the
  // same stack, in call order, which makes five.
  Con::executef("planAddOrder", "Arena", aText, "0", "MoveAimOrder2", "300", "250");
  Con::executef("planAddOrder", "Arena", aText, "0", "SetSpeedOrder", "2.5");
  Con::executef("planAddOrder", "Arena", aText, "0", "TAWOrder", "3", "true", "0");
  Con::executef("planAddOrder", "Arena", aText, "0", "MakeUntargetableOrder", "2");
  const OrderStack& stack = *lastStack();
  ASSERT_EQ(stack.orders.Count(), 5);
  EXPECT_EQ(stack.waitTime, 0.0f);
  EXPECT_EQ(stack.orders[1]->typeCode, 52);
  EXPECT_EQ(stack.orders[2]->typeCode, 62);
  // The arguments "3", "true" and "0" land in group, counts and waits, in that order.
  const TAWOrder* wait = asTAWOrder(stack.orders[3]);
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->group, 3);
  EXPECT_TRUE(wait->counts);
  EXPECT_FALSE(wait->waits);
  EXPECT_EQ(stack.orders[4]->typeCode, 64);
}

// Adding time here extends the wait, and an order joins a stack at the wait reached so far: the
// duck order at 500, the stand order at 500 + 100 = 600. Setting the time replaces it, and 550
// drops the stack at 600 while the one at 500 stays.
TEST_F(PlanConsoleFunctionsTest, WaitingTimesTrimTheStacksBeyondThem) {
  Con::executef("planAddWaypoint", "Arena", aText, "200", "100", "");
  Con::executef("planAddTimeHere", "Arena", aText, "500");
  Con::executef("planAddOrder", "Arena", aText, "0", "DuckOrder");
  Con::executef("planAddTimeHere", "Arena", aText, "100");
  Con::executef("planAddOrder", "Arena", aText, "0", "StandOrder");
  const WaypointEdge& last = *asWaypointEdge(planOf(a).edges.Back());
  EXPECT_EQ(last.timeHere, 600.0f);
  ASSERT_EQ(last.stacks.Count(), 2);
  Con::executef(held, "planSetTimeHere", aText, "550");
  EXPECT_EQ(last.timeHere, 550.0f);
  EXPECT_EQ(last.stacks.Count(), 1);
}

TEST_F(PlanConsoleFunctionsTest, UnitsAndTheirTeamsTargetsAndPositions) {
  EXPECT_EQ(Con::toInt(Con::executef("getUnitIdTeam", "Arena", aText)), 1);
  EXPECT_STREQ(Con::executef("getCurrentPlayerPos", "Arena", aText), "100 100");
  // A unit without a target reads as -1, the same number that stands for a missing unit.
  EXPECT_EQ(Con::toInt(Con::executef("getUnitTargetId", "Arena", aText)), -1);
  // Missing units give the empty values and change nothing.
  EXPECT_EQ(Con::toInt(Con::executef("getNumberOfEdgesInPlan", "Arena", "99")), -1);
  EXPECT_EQ(Con::toInt(Con::executef("getUnitIdTeam", "", aText)), -1);
  EXPECT_STREQ(Con::executef("getCurrentPlanPos", "Arena", "99"), "-1 -1");
  EXPECT_STREQ(Con::executef("getCurrentPlayerPos", "", "99"), "-1 -1");
  Con::executef("planAddWaypoint", "Arena", "99", "1", "1", "");
  Con::executef("planAddOrder", "", aText, "0", "DuckOrder");
  EXPECT_EQ(edges(), 1);
  // Looks at Arena's own unit, to be sure that a call that found no unit did not put its order
  // there instead.
  EXPECT_TRUE(planOf(a).edges[0]->stacks.IsEmpty());
}

TEST_F(PlanConsoleFunctionsTest, ALiveUnitsTargetCountsWhileItIsInTheWorld) {
  auto* shooter = new Player(grunt, "");
  shooter->setId(11);
  shooter->setTeam(1);
  // These units join the match's world, not Arena. The ids are set by hand so that the script
  // calls can name them.
  world().addUnit(shooter);
  auto* target = new Player(grunt, "");
  target->setId(12);
  target->setTeam(2);
  world().addUnit(target);
  shooter->targetId = 12;
  EXPECT_EQ(Con::toInt(Con::executef("getUnitTargetId", "", "11")), 12);
  EXPECT_EQ(Con::toInt(Con::executef("getUnitIdTeam", "", "12")), 2);
  // Detaching takes the unit out of the world without deleting it, so the test must do that. The
  // shooter still holds 12 as its target id, but the answer becomes -1 because no such unit is in
  // the world.
  world().detach(target);
  delete target;
  EXPECT_EQ(Con::toInt(Con::executef("getUnitTargetId", "", "11")), -1);
}

TEST_F(PlanConsoleFunctionsTest, AMissingUnitIsOneLineOfTheDebugLog) {
  // Checked before the capture, since with the log off the captured text would be empty and the
  // comparison below would fail for the wrong reason.
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  testing::internal::CaptureStderr();
  Con::executef("planAddWaypoint", "Arena", "99", "1", "1", "");
  Con::executef(held, "planSetTimeHere", "98", "5");
  // The id is a valid one in Arena, but this call looks in the match's world, where no unit has
  // it.
  Con::executef("getUnitIdTeam", "", aText);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "planAddWaypoint: no unit 99\n"
            "planSetTimeHere: no unit 98\n"
            "getUnitIdTeam: no unit " + aText + "\n");
}

TEST_F(PlanConsoleFunctionsTest, NumbersThatAreNotFiniteAreRefused) {
  // One bad coordinate is enough to refuse the whole waypoint, whichever of the two it is.
  Con::executef("planAddWaypoint", "Arena", aText, "nan", "100", "");
  Con::executef("planAddWaypoint", "Arena", aText, "100", "inf", "");
  EXPECT_EQ(edges(), 1);
  Con::executef("planAddTimeHere", "Arena", aText, "nan");
  Con::executef(held, "planSetTimeHere", aText, "-inf");
  // Neither adding nor setting a non-finite time touches the wait, which stays at its initial
  // zero.
  EXPECT_EQ(asWaypointEdge(planOf(a).edges[0])->timeHere, 0.0f);
  Con::executef("planAddOrder", "Arena", aText, "0", "SetSpeedOrder", "nan");
  Con::executef("planAddOrder", "Arena", aText, "0", "MoveAimOrder2", "1", "inf");
  // The plan has just its start waypoint, so an accepted order would have shown up on edge 0.
  EXPECT_TRUE(planOf(a).edges[0]->stacks.IsEmpty());
  // Entries that answer with a position give an empty string for such input, unlike the "-1 -1" of
  // a missing unit.
  EXPECT_STREQ(Con::executef("planMakePosValidForMove", "Arena", "nan", "1"), "");
  EXPECT_STREQ(Con::executef("findEscapeRoute", "Arena", aText, "1", "nan"), "");
}

TEST_F(PlanConsoleFunctionsTest, EscapeRoutesLeaveThroughTheWidestGap) {
  // The route runs one zone diagonal, 1414.214 units, along the middle of the widest angle free of
  // enemies. With enemies above, right and below, that is straight left: 500 - 1414.214 =
  // -914.214. With enemies above and to the right, the gap is three quarters of a turn and its
  // middle points down and left, 1000 units on each axis, to (-500, 1500). With no enemies there
  // is no route.
  struct Case {
    std::vector<std::pair<float, float>> enemies;
    const char* escape;
  };
  // From (500, 500) in a zone whose diagonal is 1000 * sqrt 2.
  const Case cases[] = {
      {{{500.0f, 400.0f}, {600.0f, 500.0f}, {500.0f, 600.0f}}, "-914.214 500"},
      {{{500.0f, 400.0f}, {600.0f, 500.0f}}, "-500 1500"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Every case starts from an empty encounter, so the zone has to be added again and the id
    // taken from the new unit.
    held->newEncounter();
    auto* zone = new Trigger(StringTable::insert("gameZone"));
    zone->setRect({0.0f, 0.0f, 1000.0f, 1000.0f});
    held->getEncounter()->addTrigger(zone);
    const std::string unit =
        std::to_string(held->getEncounter()->addUnit(500.0f, 500.0f, 1, grunt, ""));
    // A teammate in the corner must not count as an enemy: the case without enemies still has to
    // give an empty answer.
    held->getEncounter()->addUnit(0.0f, 0.0f, 1, grunt, "");
    for (const auto& [x, y] : c.enemies) held->getEncounter()->addUnit(x, y, 2, grunt, "");
    EXPECT_STREQ(Con::executef("findEscapeRoute", "Arena", unit, "500", "500"), c.escape)
        << c.enemies.size();
  }
}

TEST_F(PlanConsoleFunctionsTest, IgnoringEveryEnemyOfAType) {
  const std::int32_t b = held->getEncounter()->addUnit(300.0f, 300.0f, 2, grunt, "");
  held->getEncounter()->addUnit(400.0f, 300.0f, 2, sniper, "");
  held->getEncounter()->addUnit(500.0f, 300.0f, 1, grunt, "");
  // The type is named in lower case although it is registered as "Grunt". The enemy sniper and the
  // grunt on the unit's own team must both be passed over, which leaves unit b for the single
  // order.
  Con::executef("planIgnoreAllUnitsOfType", "Arena", aText, "grunt");
  ASSERT_NE(lastStack(), nullptr);
  ASSERT_EQ(lastStack()->orders.Count(), 1);
  EXPECT_EQ(lastStack()->orders[0]->typeCode, 11);
  EXPECT_EQ(lastStack()->orders[0]->anchorUnitId, b);
}

TEST_F(PlanConsoleFunctionsTest, CuttingThePlanAtTheUnit) {
  Con::executef("planAddWaypoint", "Arena", aText, "200", "100", "");
  Con::executef("planAddWaypoint", "Arena", aText, "200", "300", "");
  Plan& plan = planOf(a);
  Player& unit = *held->getEncounter()->findUnitById(a);
  // No playback moves the unit here, so its progress is set by hand: on the first path, halfway
  // between (100, 100) and (200, 100).
  unit.getFirstPlanProgress()->edgeIndex = 1;
  unit.setPosition(150.0f, 100.0f);
  Con::executef("planCutOffAtEi", "Arena", aText);
  // Of five edges three remain: the start, the path shortened to end at x 150, and a final
  // waypoint at the unit's place.
  ASSERT_EQ(plan.edges.Count(), 3);
  EXPECT_EQ(asPathEdge(plan.edges[1])->end.x, 150.0f);
  EXPECT_EQ(plan.edges[2]->getStartWaypoint().x, 150.0f);
  // The plan's own selection takes its last turn boundary.
  auto* boundary = new TurnWaitOrder(4992.0f);
  PlanSelection end;
  end.selectPlanEnd(&plan);
  plan.addOrder(boundary, end, false);
  // Edge 2 is the last edge after the first cut, the one that took the boundary order, so this cut
  // keeps it.
  unit.getFirstPlanProgress()->edgeIndex = 2;
  Con::executef("planCutOffPlanHere", "Arena", aText);
  EXPECT_EQ(plan.turnBoundary.getOrder(), boundary);
}

}  // namespace

// The point is the unit vector towards the target times 1000, added to the start. From (100, 100)
// towards (400, 100) this gives x = 1100; towards (100, -50) it gives y = 100 - 1000 = -900. The
// distance to the target plays no part. An unknown unit or a coordinate that is not a number gives
// an empty string.
TEST_F(PlanConsoleFunctionsTest, TheFacingChoiceOfAHeldUnitLooksStraightAtItsTarget) {
  // A held encounter has no world to turn the view by, so the point lies
  // 1000 units towards the target.
  EXPECT_STREQ(Con::executef("getIntelligentAngleFor", "Arena", "100", "100", "400", "100", aText),
               "1100 100");
  EXPECT_STREQ(Con::executef("getIntelligentAngleFor", "Arena", "100", "100", "100", "-50", aText),
               "100 -900");
  EXPECT_STREQ(Con::executef("getIntelligentAngleFor", "Arena", "100", "100", "400", "100", "999"),
               "");
  EXPECT_STREQ(Con::executef("getIntelligentAngleFor", "Arena", "x", "100", "400", "100", aText),
               "");
}

// Saves Arena to an in-memory file and loads it into a second encounter. The same id text must
// find the unit there, with all five edges and the same last position, so ids and plans both have
// to survive the round trip.
TEST_F(PlanConsoleFunctionsTest, AnEncounterReadFromAFileKeepsItsUnitsPlansWhereTheEntriesFindThem) {
  Con::executef("planAddWaypoint", "Arena", aText, "200", "100", "");
  Con::executef("planAddWaypoint", "Arena", aText, "200", "300", "");
  ASSERT_EQ(edges(), 5);
  Con::executef(held, "saveEncounter", "memory:plans/arena.enc");
  // The copy needs a name of its own, so that the entries can tell it from Arena, which is still
  // registered.
  auto* copy = new ScriptEncounter;
  ASSERT_TRUE(copy->registerObject("ArenaCopy"));
  Con::executef(copy, "loadEncounter", "memory:plans/arena.enc");
  EXPECT_STREQ(Con::executef("getNumberOfEdgesInPlan", "ArenaCopy", aText), "5");
  EXPECT_STREQ(Con::executef("getCurrentPlanPos", "ArenaCopy", aText), "200 300");
  // TearDown knows only the first encounter, so the copy is deleted here, while the unit types
  // still exist.
  copy->deleteObject();
}
