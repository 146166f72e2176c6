/*
 * Tests wall-side placement straight into the match's world, both through the level generator and
 * through the script functions that take no encounter. The fixture adds its walls to the world's
 * own wall set, so the script-held encounter of the base fixture plays no part. Results are read
 * from the world's unit list, which keeps its units from one call to the next within a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/encounter/WallSet.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/units/Player.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

// Placement straight into the match's current world.
class WorldSpawnTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    registerType("Sniper");
    // A full wall down the middle; 40-unit posts on either side.
    addWorldWall({396, 0, 8, 400});
    // The posts stand at y 60, 180 and 300 in two columns, x 100 and x 650, three on each side of
    // the middle wall.
    for (int i = 0; i < 3; ++i) {
      addWorldWall({100, 60.0f + 120.0f * i, 30, 30});
      addWorldWall({650, 60.0f + 120.0f * i, 30, 30});
    }
  }
  void addWorldWall(const RectF& rect) {
    auto* wall = new WallBlock;
    wall->setRect(rect);
    world().getWalls()->addWall(wall);
  }
  std::vector<const WorldObject*> unitsOf(int team) {
    std::vector<const WorldObject*> units;
    for (const WorldObject* unit : world().getUnits()) {
      if (unit->getTeam() == team) units.push_back(unit);
    }
    return units;
  }
};

TEST_F(WorldSpawnTest, EachUnitStandsBesideAWallOfItsZoneHiddenFromTheOtherSide) {
  // These zones are passed by pointer and are not added to the world, so no lookup by name is
  // involved.
  Trigger west(StringTable::insert("west"), true);
  west.setRect({0, 0, 300, 400});
  Trigger east(StringTable::insert("east"), true);
  east.setRect({500, 0, 300, 400});
  // Four names for two units a side: the first two belong to team 1, the others to team 2.
  manager->getLevelGenerator()->spawnInWorld(-1.0f, {"Sniper", "Sniper", "Sniper", "Sniper"}, 2,
                                             &west, &east);
  const auto side1 = unitsOf(1);
  const auto side2 = unitsOf(2);
  ASSERT_EQ(side1.size(), 2u);
  ASSERT_EQ(side2.size(), 2u);
  for (const WorldObject* unit : side1) EXPECT_LT(unit->getPosition().x, 300.0f);
  for (const WorldObject* unit : side2) EXPECT_GT(unit->getPosition().x, 500.0f);
}

TEST_F(WorldSpawnTest, TheScriptEntriesRefuseBadCountsAndSkipUnknownTypes) {
  // Three units a side need more names than the two given, so the whole call is refused and not
  // cut down to fit.
  Con::executef("spawnUnitsWallWise", "-1", "3", "Sniper", "Sniper");
  EXPECT_TRUE(world().getUnits().empty());
  Con::executef("spawnUnitsWallWise", "-1", "1", "Nobody", "Sniper");
  EXPECT_TRUE(unitsOf(1).empty());
  EXPECT_EQ(unitsOf(2).size(), 1u);
  // Without the two named zones nothing happens.
  Con::executef("spawnUnitsWallWiseWithZones", "west", "east", "1", "Sniper");
  // The one unit is the sniper left by the call before.
  EXPECT_EQ(world().getUnits().size(), 1u);
}

TEST_F(WorldSpawnTest, PlacementEndsWhenTheWallsRunOut) {
  manager->getLevelGenerator()->spawnInWorld(-1.0f, std::vector<const char*>(20, "Sniper"), 20,
                                             nullptr, nullptr);
  // Twenty units are asked for. Placement must return with the few that found a spot and not keep
  // searching for the rest.
  EXPECT_LE(world().getUnits().size(), 6u);
  EXPECT_GE(world().getUnits().size(), 1u);
}

}  // namespace
