/*
 * Checks how the grid is built from the live zone named gameZone and the world's walls, and how
 * its cells are then queried. build() takes no arguments, so the zone and walls must be in place
 * before it is called. Counts, limits and out-of-range cells are worked out from a cell size of 20
 * units.
 */
#include "game/encounter/AIOccupancyGrid.h"

#include <gtest/gtest.h>

#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class OccupancyGridTest : public MatchTest {};

TEST_F(OccupancyGridTest, A400By200ZoneHas21By11CellsWithTheLastNeverFree) {
  Trigger zone("gameZone");
  zone.setRect({0, 0, 400, 200});
  auto* wall = new WallBlock;
  // The wall covers 45 to 55 on both axes, inside cell (2, 2), which spans 40 to 60.
  wall->setRect({45, 45, 10, 10});
  world().getWalls()->addWall(wall);
  AIOccupancyGrid grid;
  grid.build();
  // 400 / 20 + 1 = 21 columns and 200 / 20 + 1 = 11 rows; the extra last column and row are never
  // free.
  EXPECT_EQ(grid.columns(), 21);
  EXPECT_EQ(grid.rows(), 11);
  EXPECT_TRUE(grid.isFree(0, 0));
  EXPECT_FALSE(grid.isFree(2, 2));
  for (int r = 0; r < 11; ++r) EXPECT_FALSE(grid.isFree(20, r)) << r;
  for (int c = 0; c < 21; ++c) EXPECT_FALSE(grid.isFree(c, 10)) << c;
  EXPECT_FALSE(grid.isFree(-1, 0));
  EXPECT_FALSE(grid.isFree(21, 0));
  const Vec2 centre = grid.cellCentre(1, 2);
  EXPECT_FLOAT_EQ(centre.x, 30.0f);
  EXPECT_FLOAT_EQ(centre.y, 50.0f);
  // Positions round down, not toward zero: -1 / 20 gives -1 and 39.9 / 20 gives 1.
  EXPECT_EQ(grid.cellAt({-1, 39.9f}), (CellRef{-1, 1}));
}

TEST_F(OccupancyGridTest, ALargeZoneStopsAt100CellsAndNoZoneBuildsNothing) {
  // This grid has to be built before the zone below exists.
  AIOccupancyGrid none;
  none.build();
  EXPECT_EQ(none.columns(), 0);
  EXPECT_FALSE(none.isFree(0, 0));
  Trigger zone("gameZone");
  zone.setRect({0, 0, 3000, 500});
  AIOccupancyGrid grid;
  grid.build();
  // 3000 / 20 + 1 = 151 columns are needed but 100 are kept. Column 99 is then not the zone's real
  // last column, so it can be free.
  EXPECT_EQ(grid.neededColumns(), 151);
  EXPECT_EQ(grid.columns(), 100);
  EXPECT_EQ(grid.rows(), 26);
  EXPECT_TRUE(grid.isFree(99, 0));
  EXPECT_FALSE(grid.isFree(100, 0));
  EXPECT_EQ(grid.cell(120, 0), nullptr);
}

TEST(OccupancyHelpers, RangeAndNeighbours) {
  EXPECT_TRUE(isCellInRange(0, 9, 10));
  EXPECT_FALSE(isCellInRange(10, 0, 10));
  EXPECT_FALSE(isCellInRange(0, -1, 10));
  // The cells come row by row with the centre left out, so index 3 is the left neighbour.
  const auto n = neighbourCells(5, 5);
  ASSERT_EQ(n.size(), 8u);
  EXPECT_EQ(n.front(), (CellRef{4, 4}));
  EXPECT_EQ(n[3], (CellRef{4, 5}));
  EXPECT_EQ(n.back(), (CellRef{6, 6}));
}

// A zone wider than an int counts cells is clamped before the cast.
TEST_F(OccupancyGridTest, AZoneWiderThanAnIntCountsTheMostCells) {
  Trigger zone("gameZone");
  zone.setRect({0, 0, 1.0e30f, 1.0e30f});
  AIOccupancyGrid grid;
  grid.build();
  EXPECT_EQ(grid.neededColumns(), 1000000000);
  EXPECT_EQ(grid.columns(), 100);
  EXPECT_EQ(grid.rows(), 100);
}

}  // namespace
