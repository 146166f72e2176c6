// Where the plan editor puts points: free spots for waypoints, points nudged
// out of walls, and the corridor test of route legs.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/orders/PlanEditor.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class PlanEditorPlacementTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    auto* encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 400.0f, 300.0f});
    encounter->addTrigger(zone);
    manager->useEncounter(encounter);
  }
  void wall(const RectF& r) {
    auto* w = new WallBlock;
    w->setRect(r);
    world().getWalls()->addWall(w);
    world().getWalls()->buildGrid(0, 0, 400, 300, world());
  }
};

TEST_F(PlanEditorPlacementTest, AFreeSpotIsTheBoxCentrePushedOutOfWallsAndIntoTheZone) {
  wall({100, 100, 40, 40});
  const struct {
    float x, y;
    bool found;
    float outX, outY;
  } cases[] = {
      {50, 50, true, 50, 50},      // nothing near: the point itself
      {95, 120, true, 89, 120},    // overlaps the wall's left side by 5: pushed 6 left
      {120, 145, true, 120, 151},  // overlaps the bottom by 5: pushed 6 down
      {3, 150, true, 11, 150},     // poking out of the zone: moved in with a margin of 1
      {395, 297, true, 389, 289},  // the zone's far corner
  };
  for (const auto& c : cases) {
    Vec2 out{-1, -1};
    EXPECT_EQ(PlanEditor::findFreeSpot(c.x, c.y, false, out), c.found) << c.x << " " << c.y;
    EXPECT_FLOAT_EQ(out.x, c.outX) << c.x << " " << c.y;
    EXPECT_FLOAT_EQ(out.y, c.outY) << c.x << " " << c.y;
  }
}

TEST_F(PlanEditorPlacementTest, ASpotWalledInOnEverySideIsNotFound) {
  // A 22-wide pocket: a 20-wide box fits nowhere without touching a wall
  // once each direction has been used.
  wall({200, 100, 10, 60});
  wall({222, 100, 10, 60});
  wall({200, 90, 32, 10});
  wall({200, 160, 32, 10});
  Vec2 out;
  EXPECT_FALSE(PlanEditor::findFreeSpot(216, 130, false, out));
}

TEST_F(PlanEditorPlacementTest, FreeSpotsReuseThePrecedingPlacementHits) {
  wall({100, 100, 40, 40});
  // The placement test of a clear point leaves no hits: reused, the spot is
  // the point even though a fresh search would see the wall.
  ASSERT_TRUE(world().isPointPlaceable(50, 50, nullptr));
  Vec2 out;
  ASSERT_TRUE(PlanEditor::findFreeSpot(95, 120, true, out));
  EXPECT_FLOAT_EQ(out.x, 95.0f);
  ASSERT_FALSE(world().isPointPlaceable(95, 120, nullptr));
  ASSERT_TRUE(PlanEditor::findFreeSpot(95, 120, true, out));
  EXPECT_FLOAT_EQ(out.x, 89.0f);
}

TEST_F(PlanEditorPlacementTest, APointNearAWallIsNudgedTwelveBeyondItsNearestSide) {
  wall({100, 100, 40, 40});
  const struct {
    float x, y;
    bool ownHalfOnly;
    float outX, outY;
  } cases[] = {
      {50, 50, false, 50, 50},      // free: unchanged
      {95, 120, false, 88, 120},    // 5 left of the wall: to its left side
      {120, 104, false, 120, 88},   // inside near the top
      {145, 110, false, 152, 110},  // right of it
      {112, 130, true, 112, 152},   // on the left half: left or bottom, and bottom is nearer
      {112, 130, false, 112, 152},
  };
  for (const auto& c : cases) {
    const Vec2 p = PlanEditor::nudgeOutOfBlocks(-1, -1, c.x, c.y, c.ownHalfOnly, &world());
    EXPECT_FLOAT_EQ(p.x, c.outX) << c.x << " " << c.y;
    EXPECT_FLOAT_EQ(p.y, c.outY) << c.x << " " << c.y;
  }
  const Vec2 none = PlanEditor::nudgeOutOfBlocks(-1, -1, 120, 120, false, nullptr);
  EXPECT_FLOAT_EQ(none.x, 120.0f);
}

TEST_F(PlanEditorPlacementTest, APointThatCannotBeFreedInTenMovesGivesTheFallback) {
  // Two walls 15 apart: each move lands within 8 of the other wall.
  wall({100, 0, 10, 300});
  wall({125, 0, 10, 300});
  const Vec2 p = PlanEditor::nudgeOutOfBlocks(7, 9, 115, 150, false, &world());
  EXPECT_FLOAT_EQ(p.x, 7.0f);
  EXPECT_FLOAT_EQ(p.y, 9.0f);
}

TEST_F(PlanEditorPlacementTest, ACorridorIsClearWhenBothSidesMissTheWallsOfTheCurrentWorld) {
  wall({100, 0, 10, 40});
  const struct {
    float x0, y0, x1, y1;
    bool clear;
  } cases[] = {{0, 60, 200, 60, true},   {0, 47, 200, 47, false},   {0, 49, 200, 49, true},
               {105, 60, 105, 60, true}, {105, 20, 105, 20, false}, {105, 60, 105, 200, true},
               {92, 60, 92, 200, true},  {95, 60, 95, 200, true},   {95, 30, 95, 200, false}};
  for (const auto& c : cases)
    EXPECT_EQ(PlanEditor::isCorridorClear(c.x0, c.y0, c.x1, c.y1), c.clear)
        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
}

}  // namespace
