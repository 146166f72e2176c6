/*
 * Runs the console commands that place units by named zones and reads the resulting positions back
 * from the world. The fixture gives units a plan whose start can be compared with the unit's
 * place, because some commands move the plan start along with the unit or instead of it. Expected
 * coordinates follow from a zone's corner, a margin and a step per unit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// The debug log reads VORSK_LOG once, at its first use: set before any test runs.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

class PlacementTest : public CombatWorldTest {
 protected:
  // A unit with a one-waypoint plan at its place.
  Player* addPlannedUnit(float x, float y, int team) {
    Player* unit = addUnit(x, y, team);
    Plan* plan = PlanEditor::newPlanAt(x, y);
    unit->pushPlan(plan);
    return unit;
  }
  // Reads the first waypoint of the first plan, so the unit must have been made by addPlannedUnit
  // or hold a plan with an edge.
  static Vec2 planStart(Player& unit) {
    const Waypoint& start = unit.getFirstPlan()->edges[0]->getStartWaypoint();
    return {start.x, start.y};
  }
};

TEST_F(PlacementTest, UnitsFillRowsOfAZoneAHundredWide) {
  // The zone spans x from 200 to 300 and starts at y 300; places begin 10 inside its corner and
  // lie 40 apart.
  addTrigger("pen", 200.0f, 300.0f, 100.0f, 200.0f);
  Player* a = addPlannedUnit(0.0f, 0.0f, 2);
  addPlannedUnit(5.0f, 0.0f, 1);
  Player* b = addPlannedUnit(10.0f, 0.0f, 2);
  Player* c = addPlannedUnit(15.0f, 0.0f, 2);
  // A dead unit is given a place like the others, while the unit of team 1 takes up none: b stands
  // at 210 + 40 = 250.
  c->alive = 0;
  Con::executef("moveTeamUnitsIntoZone", "2", "pen");
  EXPECT_EQ(a->getPosition().x, 210.0f);
  EXPECT_EQ(b->getPosition().x, 250.0f);
  // The next place, 290, lies beyond 300 - 25: a new row 40 lower.
  EXPECT_EQ(c->getPosition().x, 210.0f);
  EXPECT_EQ(c->getPosition().y, 350.0f);
  EXPECT_EQ(planStart(*c).x, 210.0f);
  EXPECT_EQ(planStart(*c).y, 350.0f);
}

TEST_F(PlacementTest, AMissingZoneMovesNobodyAndIsLogged) {
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  Player* a = addPlannedUnit(1.0f, 2.0f, 1);
  testing::internal::CaptureStderr();
  Con::executef("moveTeamUnitsIntoZone", "1", "nowhere");
  Con::executef("genericUnitPositionsFor", "side");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "moveTeamUnitsIntoZone: Could not find trigger: nowhere\n"
            "genericUnitPositionsFor: not an integer: side\n");
  EXPECT_EQ(a->getPosition().x, 1.0f);
  EXPECT_EQ(a->getPosition().y, 2.0f);
}

TEST_F(PlacementTest, GenericPositionsStepOneRowPerPlaceInTheWorldList) {
  addTrigger("move2", 600.0f, 100.0f, 200.0f, 400.0f);
  addPlannedUnit(10.0f, 10.0f, 1);
  addPlannedUnit(20.0f, 10.0f, 2);
  addPlannedUnit(30.0f, 10.0f, 1);
  addPlannedUnit(40.0f, 10.0f, 2);
  // The base must be stored before the command, which rebuilds the world from it and would
  // otherwise lack these units.
  manager->storeCurrentAsBase();
  Con::executef("genericUnitPositionsFor", "2");
  EXPECT_EQ(manager->playbackTime, 0.0f);
  // The world is rebuilt from the base; the plan starts the units share remain.
  Player& second = *static_cast<Player*>(world().getUnits()[1]);
  Player& fourth = *static_cast<Player*>(world().getUnits()[3]);
  // The row follows the place in the whole world list: index 1 gives 100 + 10 + 40 = 150, and
  // index 3 lies two rows further, 80 lower, although it is the team's second unit.
  EXPECT_EQ(planStart(second).x, 620.0f);
  EXPECT_EQ(planStart(second).y, 150.0f);
  EXPECT_EQ(planStart(fourth).y - planStart(second).y, 80.0f);
  EXPECT_EQ(second.getFirstPlan()->placedByPlayer, 1);
  EXPECT_EQ(planStart(*static_cast<Player*>(world().getUnits()[0])).x, 10.0f);
}

TEST_F(PlacementTest, EitherSideColumnsStandInsideTheGameZone) {
  addTrigger("gameZone", 0.0f, 0.0f, 500.0f, 500.0f);
  manager->activeTeam = 1;
  Player* own = addUnit(250.0f, 250.0f, 1);
  Player* other = addUnit(250.0f, 250.0f, 2);
  Player* second = addUnit(250.0f, 250.0f, 2);
  Con::executef("putUnitsOnEitherSide");
  EXPECT_EQ(own->getPosition().x, 40.0f);
  EXPECT_EQ(own->getPosition().y, 40.0f);
  // The active team's column stands 40 inside the left edge and the other team's at 500 - 40 =
  // 460; each column counts its own rows, so its second unit is at y 80.
  EXPECT_EQ(other->getPosition().x, 460.0f);
  EXPECT_EQ(second->getPosition().y, 80.0f);
}

}  // namespace
