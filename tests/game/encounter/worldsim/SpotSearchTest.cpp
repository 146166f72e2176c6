// The searches for a spot: the free point on a circle and the cover point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/encounter/ClearPointOnCircle.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class SpotSearchTest : public MatchTest {
 protected:
  void TearDown() override {
    world().clearUnits();
    MatchTest::TearDown();
  }

  void addWall(float x, float y, float w, float h, bool low = false) {
    auto* wall = new WallBlock(low);
    wall->setBox(RectF{x, y, w, h});
    world().getWalls()->addWall(wall);
  }

  Player* addUnit(std::int32_t id, std::int32_t team, float x, float y) {
    auto* unit = new Player(&data, StringTable::empty());
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    world().addUnit(unit);
    return unit;
  }

  PlayerData data;
};

TEST_F(SpotSearchTest, AnOpenCircleGivesThePointOneStepAfterTheStartAngle) {
  Vec2 out;
  ASSERT_TRUE(findClearPointOnCircle(&world(), Vec2{0.0f, 0.0f}, 100.0f, out, nullptr, true, false,
                                     0.0f));
  EXPECT_NEAR(out.x, std::sin(0.13962634f) * 100.0f, 1e-3f);
  EXPECT_NEAR(out.y, std::cos(0.13962634f) * 100.0f, 1e-3f);
}

TEST_F(SpotSearchTest, ABlockedCircleGivesFalseAndThePointAboveTheCentre) {
  addWall(-10.0f, -10.0f, 20.0f, 20.0f);
  Vec2 out;
  EXPECT_FALSE(findClearPointOnCircle(&world(), Vec2{0.0f, 0.0f}, 100.0f, out, nullptr, true, false,
                                      0.0f));
  EXPECT_FLOAT_EQ(out.x, 0.0f);
  EXPECT_FLOAT_EQ(out.y, -100.0f);
  EXPECT_FALSE(findClearPointOnCircle(nullptr, Vec2{5.0f, 5.0f}, 10.0f, out, nullptr, true, false,
                                      0.0f));
  EXPECT_FLOAT_EQ(out.y, -5.0f);
}

TEST_F(SpotSearchTest, AFreePointNeedsAFreeNeighbour) {
  // Walls everywhere but a corridor along +x, 20 wide: of the 8-degree steps
  // only 88 degrees falls into it, so there is no free pair and the answer is
  // false with that lone free point.
  addWall(-200.0f, -200.0f, 400.0f, 190.0f);
  addWall(-200.0f, 10.0f, 400.0f, 190.0f);
  addWall(-200.0f, -10.0f, 190.0f, 20.0f);
  Vec2 out;
  EXPECT_FALSE(findClearPointOnCircle(&world(), Vec2{0.0f, 0.0f}, 100.0f, out, nullptr, true,
                                      false, 0.0f));
  const float lone = 11.0f * 0.13962634f;
  EXPECT_NEAR(out.x, std::sin(lone) * 100.0f, 1e-3f);
  EXPECT_NEAR(out.y, std::cos(lone) * 100.0f, 1e-3f);
}

TEST_F(SpotSearchTest, InsideTheGameZoneTheSearchTurnsFromTheEdgeAndSkipsOutsidePoints) {
  auto* zone = new Trigger("gameZone");
  ASSERT_TRUE(zone->setRect(RectF{0.0f, 0.0f, 1000.0f, 1000.0f}));
  manager->getEncounter()->addTrigger(zone);
  ASSERT_EQ(manager->getGameZone(), zone);
  // The circle reaches above the top edge: the walk starts half a turn on,
  // passes the points above the zone and takes the first free pair inside.
  Vec2 out;
  ASSERT_TRUE(findClearPointOnCircle(&world(), Vec2{500.0f, 30.0f}, 100.0f, out, nullptr, true,
                                     true, 0.0f));
  const float theta = -3.14159265358979323846f + 11.0f * 0.13962634f;
  EXPECT_NEAR(out.x, 500.0f + std::sin(theta) * 100.0f, 1e-3f);
  EXPECT_NEAR(out.y, 30.0f + std::cos(theta) * 100.0f, 1e-3f);
}

TEST_F(SpotSearchTest, TheCoverPointIsBehindTheFullWallNearestTheEnemy) {
  data.weaponArg1 = 50.0f;
  Player* shooter = addUnit(1, 1, 0.0f, 0.0f);
  addUnit(2, 2, 200.0f, 0.0f);
  addWall(300.0f, -400.0f, 10.0f, 800.0f);
  Vec2 out;
  ASSERT_TRUE(world().findCoverPoint(*shooter, out));
  EXPECT_NEAR(out.x, 200.0f, 1e-3f);
  EXPECT_NEAR(out.y, 0.0f, 1e-3f);

  // A friend near that spot already covers it: the next candidates win, the
  // first of two equal ones first.
  addUnit(3, 1, 300.0f, 0.0f);
  ASSERT_TRUE(world().findCoverPoint(*shooter, out));
  EXPECT_NEAR(out.x, 200.0f, 1e-3f);
  EXPECT_NEAR(out.y, -40.0f, 1e-3f);
}

TEST_F(SpotSearchTest, NoCoverBehindLowWallsOrFromDeadEnemies) {
  data.weaponArg1 = 50.0f;
  Player* shooter = addUnit(1, 1, 0.0f, 0.0f);
  Player* enemy = addUnit(2, 2, 200.0f, 0.0f);
  addWall(300.0f, -400.0f, 10.0f, 800.0f, true);
  Vec2 out;
  EXPECT_FALSE(world().findCoverPoint(*shooter, out));
  EXPECT_FLOAT_EQ(out.x, -1.0f);
  EXPECT_FLOAT_EQ(out.y, -1.0f);
  addWall(320.0f, -400.0f, 10.0f, 800.0f);
  enemy->alive = 0;
  EXPECT_FALSE(world().findCoverPoint(*shooter, out));
  enemy->alive = 1;
  EXPECT_TRUE(world().findCoverPoint(*shooter, out));
}

}  // namespace
