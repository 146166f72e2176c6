/*
 * Checks that a generated map's zones can be reached from one another. Walls are rasterised into a
 * grid of 8-unit cells, the first free cell serves as the start, and a zone whose centre cell is
 * free but cut off from that start fails the map. The tests feed walls through an encounter and
 * zones through the adjacency object, then read the verdict from the grid. The last test reaches
 * the manager's shared grid through the script function and isWalkableCell.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/MapCheckGrid.h"
#include "game/levelgen/ZoneAdjacency.h"
#include "platform/script/Console.h"
#include "tests/game/levelgen/LevelGenTestSupport.h"

namespace {

class ZoneAdjacencyTest : public LevelGenTest {
 protected:
  static void addWall(Encounter& encounter, const RectF& r) {
    auto* wall = new WallBlock;
    wall->setRect(r);
    encounter.getWalls().addWall(wall);
  }
  bool check(ZoneAdjacency& adjacency, float w, float h, const Encounter& encounter) {
    std::string error;
    EXPECT_TRUE(adjacency.calculate(w, h, encounter, grid, &error)) << error;
    return grid.generatedMapOk;
  }
  // A closed 8-thick box of walls with the inner rectangle (x, y, w, h).
  static void addBox(Encounter& encounter, float x, float y, float w, float h) {
    addWall(encounter, {x - 8, y - 8, w + 16, 8});
    addWall(encounter, {x - 8, y + h, w + 16, 8});
    addWall(encounter, {x - 8, y, 8, h});
    addWall(encounter, {x + w, y, 8, h});
  }
  MapCheckGrid grid;
};

TEST_F(ZoneAdjacencyTest, AWallCoversTheCellsUpToTheOneItsFarEdgeTouches) {
  grid.gridWidth = grid.gridHeight = 10;
  grid.cells.assign(100, 0);
  // With 8-unit cells the first wall covers columns 0 to 2, as its far edge 16 / 8 gives 2, and
  // row 0. The second lies in row 8 (70 / 8 and 71 / 8) and runs past both sides of the grid.
  ZoneAdjacency::rasterise({{0, 0, 16, 4}, {-50, 70, 1000, 1}}, grid);
  EXPECT_EQ(grid.at(0, 0), 1);
  EXPECT_EQ(grid.at(2, 0), 1);
  EXPECT_EQ(grid.at(3, 0), 0);
  EXPECT_EQ(grid.at(0, 1), 0);
  EXPECT_EQ(grid.at(9, 8), 1);  // clamped into the grid
  EXPECT_EQ(grid.at(9, 9), 0);
}

TEST_F(ZoneAdjacencyTest, AZoneInAPocketFailsAndOneOnAWallDoesNot) {
  Encounter level;
  addBox(level, 200, 200, 64, 64);
  ZoneAdjacency open;
  open.addZone({0, 0, 100, 100});
  // The centre (200, 200) falls in cell 25, 25, which the corner wall covers because its far edge
  // lies at 200.
  open.addZone({190, 190, 20, 20});  // centre on the box's corner wall
  EXPECT_TRUE(check(open, 400, 400, level));
  // 400 / 8 + 1 = 51: the extra cell takes positions on the far edge.
  EXPECT_EQ(grid.gridWidth, 51);
  ZoneAdjacency pocket;
  pocket.addZone({0, 0, 100, 100});
  pocket.addZone({200, 200, 64, 64});
  EXPECT_FALSE(check(pocket, 400, 400, level));
}

TEST_F(ZoneAdjacencyTest, AFirstFreeCellInAPocketFailsEveryZoneOutsideIt) {
  Encounter level;
  addBox(level, 8, 8, 16, 16);
  // Rows 0 and 1 are filled, since the wall's far edge 8 touches row 1. Going row by row, the
  // first free cell is then 2, 2 inside the box, which is also the centre cell of the zone at (8,
  // 8).
  addWall(level, {0, 0, 400, 8});  // the top row is wall, the first free cell is in the box
  ZoneAdjacency adjacency;
  adjacency.addZone({8, 8, 16, 16});
  EXPECT_TRUE(check(adjacency, 400, 400, level));
  adjacency.addZone({200, 200, 50, 50});
  EXPECT_FALSE(check(adjacency, 400, 400, level));
}

TEST_F(ZoneAdjacencyTest, AMapWithoutAFreeCellPasses) {
  Encounter level;
  addWall(level, {0, 0, 100, 100});
  ZoneAdjacency adjacency;
  adjacency.addZone({10, 10, 20, 20});
  EXPECT_TRUE(check(adjacency, 80, 80, level));
}

TEST_F(ZoneAdjacencyTest, ARetryJudgesOnlyTheNewWalls) {
  Encounter closed;
  addBox(closed, 200, 200, 64, 64);
  Encounter empty;
  ZoneAdjacency adjacency;
  adjacency.addZone({200, 200, 64, 64});
  EXPECT_FALSE(check(adjacency, 400, 400, closed));
  // The zone is kept between the calls while the walls are replaced; leftovers of the closed box
  // would fail this check again.
  EXPECT_TRUE(check(adjacency, 400, 400, empty));
  EXPECT_TRUE(adjacency.wallRects.empty());
}

TEST_F(ZoneAdjacencyTest, OversizedOrMalformedGridsAreRefusedAndKeepTheLastResult) {
  Encounter level;
  ZoneAdjacency adjacency;
  EXPECT_TRUE(check(adjacency, 80, 80, level));
  std::string error;
  // 70000 / 8 + 1 = 8751 cells a side, about 76.6 million in total, which is over the limit.
  EXPECT_FALSE(adjacency.calculate(70000, 70000, level, grid, &error));
  EXPECT_NE(error.find("64 M"), std::string::npos);
  EXPECT_FALSE(adjacency.calculate(-5, 80, level, grid, &error));
  // Still 80 / 8 + 1 from the first check: a refused size must not touch the grid or its verdict.
  EXPECT_EQ(grid.gridWidth, 11);
  EXPECT_TRUE(grid.generatedMapOk);
}

TEST_F(ZoneAdjacencyTest, TheScriptsCheckAnEncounterAndCampaignMissionsAlwaysPass) {
  ASSERT_TRUE(Con::isFunction("IsGeneratedMapOk"));
  manager->getMapCheck().generatedMapOk = false;
  EXPECT_STREQ(Con::executef("IsGeneratedMapOk"), "0");
  manager->setMatchType(1);
  EXPECT_STREQ(Con::executef("IsGeneratedMapOk"), "1");
  manager->setMatchType(0);
  // Walkable cells: inside the grid off its border, and reached.
  MapCheckGrid& shared = manager->getMapCheck();
  shared.gridWidth = shared.gridHeight = 4;
  shared.cells.assign(16, 1);
  // Position 12 is in cell 1, while 4 is in cell 0 and 28 in cell 3, the border columns of a
  // 4-wide grid. Cell 1, 1 is index 1 * 4 + 1 = 5, the one cleared below.
  EXPECT_TRUE(isWalkableCell(12, 12));
  EXPECT_FALSE(isWalkableCell(4, 12));
  EXPECT_FALSE(isWalkableCell(28, 12));
  shared.cells[5] = 0;
  EXPECT_FALSE(isWalkableCell(12, 12));
}

}  // namespace
