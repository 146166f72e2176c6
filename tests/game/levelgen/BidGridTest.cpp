#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Trigger.h"
#include "game/levelgen/BidGrid.h"
#include "tests/game/levelgen/LevelGenTestSupport.h"

namespace {

class BidGridTest : public LevelGenTest {
 protected:
  void addZone(const char* name, const RectF& rect) {
    auto* trigger = new Trigger(name, true);
    trigger->rect = rect;
    encounter.addTrigger(trigger);
  }
  std::vector<RectF> grid(float cellSize) {
    std::vector<RectF> cells;
    std::string error;
    EXPECT_TRUE(generateGrid(encounter, cellSize, cells, &error)) << error;
    return cells;
  }
  Encounter encounter;
};

void expectRect(const RectF& got, const RectF& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.width, want.width);
  EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST_F(BidGridTest, AGameZoneAloneIsCutIntoCellsColumnByColumn) {
  addZone("gameZone", {0, 0, 100, 100});
  const std::vector<RectF> cells = grid(30);
  ASSERT_EQ(cells.size(), 9u);
  expectRect(cells[0], {0, 0, 30, 30});
  expectRect(cells[2], {0, 60, 30, 40});
  expectRect(cells[3], {30, 0, 30, 30});
  expectRect(cells[8], {60, 60, 40, 40});
  // A cell size above half the side gives one cell across it.
  ASSERT_EQ(grid(60).size(), 1u);
}

TEST_F(BidGridTest, NarrowStripsAreDroppedAndLowOnesFoldedIntoTheirNeighbour) {
  addZone("gameZone", {0, 0, 25, 100});
  EXPECT_TRUE(grid(30).empty());
  encounter.getTriggers().back()->rect = {0, 0, 100, 100};
  // An area zone cuts the game zone into a low band on top (100 x 20) and
  // one below; the low band is folded into the band below it, which grows up
  // over it. The area zone is a cell of its own.
  addZone("area_1", {0, 20, 100, 5});
  const std::vector<RectF> cells = grid(1000);
  ASSERT_EQ(cells.size(), 2u);
  expectRect(cells[0], {0, 0, 100, 100});
  expectRect(cells[1], {0, 20, 100, 5});
}

TEST_F(BidGridTest, AreaZonesNearAMove2ZoneDisappearAndTheMove2SurroundsStayFree) {
  addZone("gameZone", {0, 0, 1000, 400});
  addZone("move2", {900, 0, 100, 400});
  addZone("area_near", {700, 100, 100, 100});
  addZone("area_far", {100, 100, 100, 100});
  const std::vector<RectF> cells = grid(1000);
  for (const RectF& cell : cells) EXPECT_LE(cell.right(), 780.0f);
  expectRect(cells.back(), {100, 100, 100, 100});
  for (const RectF& cell : cells) EXPECT_FALSE(cell.x == 700.0f && cell.y == 100.0f);
}

TEST_F(BidGridTest, TheBidZonesAreMadeAndTheFarthestIsChosen) {
  std::string error;
  EXPECT_TRUE(generateBidGrid(encounter, 30, &error));
  EXPECT_TRUE(encounter.getTriggers().empty());  // no game zone
  addZone("gameZone", {0, 0, 100, 100});
  EXPECT_FALSE(generateBidGrid(encounter, 0, &error));
  EXPECT_FALSE(generateBidGrid(encounter, 0.0001f, &error));
  ASSERT_TRUE(generateBidGrid(encounter, 30, &error));
  ASSERT_EQ(encounter.getTriggers().size(), 10u);
  EXPECT_TRUE(encounter.getTriggers()[1]->bidZone);
  EXPECT_STREQ(encounter.getTriggers()[1]->name, "bidzone_");
  // Without "move2" zones the first bid zone is taken; with one, the farthest.
  bidOnFarthestArea(encounter);
  EXPECT_TRUE(encounter.getTriggers()[1]->bidActivated);
  addZone("move2", {0, 0, 30, 30});
  bidOnFarthestArea(encounter);
  EXPECT_FALSE(encounter.getTriggers()[1]->bidActivated);
  EXPECT_TRUE(encounter.getTriggers()[9]->bidActivated);
}

// Far from the origin a small cell no longer moves a float position: the cuts
// still end, after the cells the zone's extent holds.
TEST_F(BidGridTest, AGameZoneFarFromTheOriginIsCutInBoundedTime) {
  addZone("gameZone", {1.0e8f, 0, 1000, 100});
  std::string error;
  ASSERT_TRUE(generateBidGrid(encounter, 4, &error)) << error;
  EXPECT_GT(encounter.getTriggers().size(), 1u);
  EXPECT_LE(encounter.getTriggers().size(), 1u + 252u * 27u);
}

}  // namespace
