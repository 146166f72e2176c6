/*
 * Checks two clean-up passes over an encounter's walls: removal by DELWALLSHERE zones and the
 * growing of walls that meet. The fixture's encounter takes the walls and zones, a pass changes it
 * in place, and the tests then read the remaining list or the altered boxes.
 */
#include <gtest/gtest.h>

#include "game/encounter/Trigger.h"
#include "game/levelgen/LevelCleanup.h"
#include "tests/game/levelgen/LevelGenTestSupport.h"

namespace {

class LevelCleanupTest : public LevelGenTest {
 protected:
  WallBlock* addWall(const RectF& r, bool low = false) {
    auto* wall = new WallBlock(low);
    wall->setRect(r);
    encounter.getWalls().addWall(wall);
    return wall;
  }
  Encounter encounter;
};

TEST_F(LevelCleanupTest, DelWallsHereZonesRemoveUnprotectedWallsAndThemselves) {
  addWall({0, 0, 100, 8});
  addWall({50, 50, 8, 8})->setProtected(true);
  addWall({300, 0, 8, 8});
  auto* zone = new Trigger("DELWALLSHERE", true);
  // The zone spans x 40 to 80 and y 0 to 60, so it meets the first wall and the protected one but
  // not the wall at x 300.
  zone->rect = {40, 0, 40, 60};
  encounter.addTrigger(zone);
  encounter.addTrigger(new Trigger("room1", true));
  doDelWallsHere(encounter);
  const auto& walls = encounter.getWalls().getWalls();
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_TRUE(walls[0]->isProtected());
  // The survivor moved from place 2 to place 1, and its stored list index must follow.
  EXPECT_EQ(walls[1]->getListIndex(), 1);
  ASSERT_EQ(encounter.getTriggers().size(), 1u);
  EXPECT_STREQ(encounter.getTriggers()[0]->name, "room1");
}

TEST_F(LevelCleanupTest, FullWallsGrowIntoTheFullWallsTheyMeet) {
  WallBlock* wide = addWall({10, 0, 100, 8});
  addWall({2, 0, 8, 100});        // meets the wide wall's left end
  addWall({111, 0, 8, 8}, true);  // a low wall at its right end does not count
  WallBlock* tall = addWall({200, 10, 8, 50});
  addWall({200, 61, 8, 8});  // below the tall wall's end, 1 apart
  wallTouchingCleanup(encounter);
  // The left end moves from 10 to 8 while the right end stays at 110, hence the width of 102.
  EXPECT_FLOAT_EQ(wide->getBox().x, 8.0f);
  EXPECT_FLOAT_EQ(wide->getBox().width, 102.0f);
  EXPECT_FLOAT_EQ(tall->getBox().y, 10.0f);
  // The bottom moves from 60 to 62, past the 1 unit gap and into the wall that starts at 61.
  EXPECT_FLOAT_EQ(tall->getBox().height, 52.0f);
}

}  // namespace
