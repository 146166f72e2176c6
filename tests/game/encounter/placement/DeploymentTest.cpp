/*
 * Checks that deployment moves units from their group zones to spots beside walls inside the
 * matching spawn areas. The fixture builds on PlacementTest, registers one unit type and adds a
 * game zone. One test runs the whole deployment through zone names, and the others call the wall
 * placement directly with chosen areas and members.
 */
#include <gtest/gtest.h>

#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

class DeploymentTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    sniper = registerType("Sniper");
    addZone("gameZone", {0, 0, 1000, 1000});
  }
  // Reads where the unit's first plan begins. A deployment must shift this together with the unit,
  // or its orders would start from the old place.
  Vec2 startOf(const Player* unit) {
    const Waypoint& w = unit->getFirstPlan()->edges[0]->getStartWaypoint();
    return {w.x, w.y};
  }
  PlayerData* sniper = nullptr;
};

TEST_F(DeploymentTest, GroupMembersMoveBesideTheWallsOfTheGroupsAreas) {
  addZone("spawngroup_4_wallwise", {0, 0, 100, 100});
  addZone("spawnArea_4", {400, 400, 300, 300});
  addZone("spawngroup_5_other", {900, 900, 100, 100});  // another mode: untouched
  // The walls stand at x 450, 530 and 610 and run from y 450 to 570, all within the area that
  // spans 400 to 700.
  for (int i = 0; i < 3; ++i) addWall({450.0f + 80.0f * i, 450, 8, 120});
  encounter().addUnit(20, 20, 1, sniper, "");
  encounter().addUnit(60, 60, 1, sniper, "");
  encounter().addUnit(950, 950, 2, sniper, "");
  holder->doAdvDeployment();
  for (int i = 0; i < 2; ++i) {
    const Player* unit = encounter().getPlayerEntries()[i]->unit;
    EXPECT_GT(unit->getPosition().x, 400.0f) << i;
    EXPECT_LT(unit->getPosition().x, 700.0f) << i;
    EXPECT_FLOAT_EQ(startOf(unit).x, unit->getPosition().x) << i;
  }
  EXPECT_FLOAT_EQ(encounter().getPlayerEntries()[2]->unit->getPosition().x, 950.0f);
}

TEST_F(DeploymentTest, WithoutWallsNoNameGetsASpotAndTheExtraDrawIsBounded) {
  // The only area is filled by a wall: no spot, no extra position.
  auto* area = addZone("spawnArea_1", {400, 400, 200, 200});
  // The wall spans 300 to 700 both ways and so covers the area's 400 to 600 completely.
  addWall({300, 300, 400, 400});
  Player* member = nullptr;
  encounter().addUnit(20, 20, 1, sniper, "");
  member = encounter().getPlayerEntries()[0]->unit;
  EXPECT_FALSE(encounter().SpawnUnitsWallWiseMultiZone(50.0f, {"Sniper"}, 1, {area}, {}, false,
                                                       {member}, {}));
  EXPECT_FLOAT_EQ(member->getPosition().x, 20.0f);
}

TEST_F(DeploymentTest, UnknownTypesAreSkipped) {
  auto* area = addZone("spawnArea_1", {400, 400, 300, 300});
  addWall({500, 450, 8, 120});
  addWall({600, 450, 8, 120});
  encounter().addUnit(20, 20, 1, sniper, "");
  Player* member = encounter().getPlayerEntries()[0]->unit;
  // "Nobody" is not registered, and its place in the member list is null. The call must pass over
  // it and still succeed for the sniper.
  EXPECT_TRUE(encounter().SpawnUnitsWallWiseMultiZone(50.0f, {"Nobody", "Sniper"}, 2, {area}, {},
                                                      false, {nullptr, member}, {}));
}

}  // namespace
