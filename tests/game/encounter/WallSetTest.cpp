/*
 * Exercises the set of walls through its whole cycle: adding, cutting, hashing, saving and
 * loading, building the grid, copying, cropping and making edges. A cut replaces each wall it
 * overlaps with the pieces left over, and the tests follow those pieces through their order,
 * history and grid cells. Most tests work on the fixture world's own set, while hashing, loading
 * and copying also use separate sets. Expected rectangles are given as x, y, width and height.
 */
#include "game/encounter/WallSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallGrid.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Gives each test short access to the world's walls, along with helpers to add a wall and compare
// rectangles.
class WallSetTest : public MatchTest {
 protected:
  WallSet& walls() { return *world().getWalls(); }
  // The set keeps the wall by pointer. A cut that overlaps the wall replaces it, so the returned
  // pointer should not be relied on after such a cut.
  WallBlock* add(const RectF& r, bool low = false) {
    auto* wall = new WallBlock(low);
    wall->setRect(r);
    walls().addWall(wall);
    return wall;
  }
  // Returns copies, which stay valid after later cuts. walls() is not const, so this goes through
  // the manager instead.
  std::vector<RectF> boxes() const {
    std::vector<RectF> out;
    for (const WallBlock* w : manager->getCurrentWorld()->getWalls()->getWalls())
      out.push_back(w->getBox());
    return out;
  }
  // A failure is reported at these lines rather than at the caller's, so the calling test has to
  // be found from the test name.
  static void expectRect(const RectF& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
  }
};

TEST_F(WallSetTest, ACutInTheMiddleLeavesFourPiecesThatCarryTheirHistory) {
  add({0, 0, 100, 100});
  // Pieces take their cut time from the playback time, so it is set before the cut.
  manager->playbackTime = 320.0f;
  walls().cutRect(40, 40, 20, 20);
  const auto b = boxes();
  ASSERT_EQ(b.size(), 4u);
  // The top and bottom pieces take the full width and the side pieces only the cut's rows, so none
  // overlap. Their areas add up to 4000 + 800 + 4000 + 800 = 9600, the wall's 10000 less the 400
  // cut out.
  expectRect(b[0], 0, 0, 100, 40);   // top, full width
  expectRect(b[1], 60, 40, 40, 20);  // right, the cut's rows
  expectRect(b[2], 0, 60, 100, 40);  // bottom, full width
  expectRect(b[3], 0, 40, 40, 20);   // left
  for (const WallBlock* piece : walls().getWalls()) {
    expectRect(piece->getParentRect(), 0, 0, 100, 100);
    expectRect(piece->getUncutRect(), 0, 0, 100, 100);
    EXPECT_FLOAT_EQ(piece->getCutTime(), 320.0f);
  }
  // A cut also marks the walls as changed and refreshes the stored hash, which has to match the
  // set as it stands after the cut.
  EXPECT_TRUE(manager->wallsDirty);
  EXPECT_EQ(manager->wallHash, walls().contentHash());
  // The replaced wall is queued for deletion.
  EXPECT_EQ(manager->getQueuedDeleteCount(), 1u);
  // A piece of a piece keeps the first wall's uncut rectangle.
  walls().cutRect(0, 0, 10, 10);
  // New pieces go to the end of the list. This cut hits the top piece, so the parent is that 100
  // by 40 piece while the uncut rectangle is still the first wall's.
  const WallBlock* last = walls().getWalls().back();
  expectRect(last->getUncutRect(), 0, 0, 100, 100);
  expectRect(last->getParentRect(), 0, 0, 100, 40);
}

TEST_F(WallSetTest, ThinPiecesAreDroppedAndUntouchedWallsKeepTheirPlace) {
  // A piece has to be thicker than 3.0 to be kept. The cut from x = 3 to 97 leaves side strips of
  // exactly 3.0, which are lost, so the top and bottom are all that remain.
  const struct {
    RectF cut;
    std::size_t pieces;
  } cases[] = {
      {{100, 0, 10, 10}, 1},    // touches the edge only: the wall stays
      {{-5, -5, 200, 200}, 0},  // covers it: removed, no piece
      {{-5, 40, 200, 20}, 2},   // the full width: top and bottom
      {{3, 40, 94, 20}, 2},     // side strips of 3.0 are dropped
      {{-5, 3, 200, 20}, 1},    // a top strip of 3.0 is dropped
      {{40, 0, 20, 100}, 2},    // a door through the full depth: both sides stay
      {{0, 0, 10, 10}, 2},      // a cut at the corner: right and bottom stay
  };
  for (const auto& c : cases) {
    // Every case starts again from one whole wall.
    walls().clearAndNotify();
    add({0, 0, 100, 100});
    walls().cutRect(c.cut.x, c.cut.y, c.cut.width, c.cut.height);
    EXPECT_EQ(walls().getWalls().size(), c.pieces) << c.cut.x << " " << c.cut.y;
  }
  walls().clearAndNotify();
  WallBlock* first = add({0, 0, 10, 10});
  add({20, 0, 10, 10});
  WallBlock* third = add({40, 0, 10, 10});
  // The middle wall spans x 20 to 30 and keeps 25 to 30. It leaves its slot, so the third wall
  // moves up to index 1 and the new piece goes last.
  walls().cutRect(20, 0, 5, 10);
  ASSERT_EQ(walls().getWalls().size(), 3u);
  EXPECT_EQ(walls().getWalls()[0], first);
  EXPECT_EQ(walls().getWalls()[1], third);
  expectRect(walls().getWalls()[2]->getBox(), 25, 0, 5, 10);
}

TEST_F(WallSetTest, CutCircleRemovesItsBoundingSquareAndMalformedCutsAreRefused) {
  add({0, 0, 100, 100});
  // Radius 10 around (50, 50) becomes the square from 40 to 60, which leaves four pieces just as
  // the same cutRect() would.
  walls().cutCircle(50, 50, 10);
  EXPECT_EQ(walls().getWalls().size(), 4u);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const RectF& bad : {RectF{nan, 0, 10, 10}, RectF{0, 0, inf, 10}, RectF{0, 0, -5, 10}}) {
    walls().cutRect(bad.x, bad.y, bad.width, bad.height);
    EXPECT_EQ(walls().getWalls().size(), 4u);
  }
}

TEST_F(WallSetTest, TheContentHashDependsOnRectanglesAndOrderOnly) {
  WallSet a;
  WallSet b;
  auto put = [](WallSet& set, const RectF& r, bool low) {
    auto* w = new WallBlock(low);
    w->setRect(r);
    set.addWall(w);
  };
  put(a, {0, 0, 10, 10}, false);
  put(a, {20, 0, 10, 5}, true);
  // The same rectangles as in a, with the low flags exchanged and, below, a different cut time;
  // none of that may change the hash.
  put(b, {0, 0, 10, 10}, true);
  put(b, {20, 0, 10, 5}, false);
  b.getWalls()[0]->setCutTime(99.0f);
  EXPECT_EQ(a.contentHash(), b.contentHash());
  std::swap(b.getWalls()[0], b.getWalls()[1]);
  EXPECT_NE(a.contentHash(), b.contentHash());
  // An empty set has a fixed hash that is not zero.
  EXPECT_EQ(WallSet().contentHash(), 0x811C9DC5u);
}

TEST_F(WallSetTest, RecordsRoundTripWithoutCutHistoryAndShortRecordsAreRead) {
  add({1, 2, 3, 4}, true);
  add({0, 0, 100, 100});
  // The cut runs through the full depth of the large wall and leaves two sides. With the untouched
  // low wall that makes three records of 40 bytes after a 4-byte count.
  walls().cutRect(40, -10, 20, 200);
  // Set only to show that protection is not saved: the wall read back is unprotected.
  walls().getWalls()[0]->setProtected(true);
  std::vector<std::uint8_t> bytes(4096);
  qvl::MemWriteStream_c out(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  qvl::BinaryWriter_c writer(&out, qvl::kLittleEndian);
  ASSERT_TRUE(walls().write(writer));
  // Trims the buffer to what was written, so that the reader sees no spare bytes.
  bytes.resize(static_cast<std::size_t>(out.Tell()));
  EXPECT_EQ(bytes.size(), 4u + 3u * 40u);

  WallSet read;
  qvl::MemStream_c in(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&in, qvl::kLittleEndian);
  ASSERT_TRUE(read.read(reader));
  ASSERT_EQ(read.getWalls().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const WallBlock* w = read.getWalls()[i];
    expectRect(w->getBox(), boxes()[i].x, boxes()[i].y, boxes()[i].width, boxes()[i].height);
    EXPECT_EQ(w->isLowWall(), walls().getWalls()[i]->isLowWall());
    EXPECT_FLOAT_EQ(w->getCutTime(), 0.0f);
    // The two pieces had an uncut width of 100 before saving; after loading it is 0.
    EXPECT_FLOAT_EQ(w->getUncutRect().width, 0.0f);
    EXPECT_FALSE(w->isProtected());
  }

  // A record whose end flag is set ends after 19 bytes.
  std::vector<std::uint8_t> shortRecords = {2, 0, 0, 0};
  // Adds the four bytes lowest first, to match the little-endian reader.
  auto pushFloat = [&](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int k = 0; k < 4; ++k) shortRecords.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
  };
  for (float v : {5.0f, 6.0f, 7.0f, 8.0f}) pushFloat(v);
  // These three flag bytes follow 16 bytes of rectangle, which makes 19. The first marks a low
  // wall and the last ends the record, so the next rectangle must start right after it.
  shortRecords.insert(shortRecords.end(), {1, 0, 1});
  for (float v : {9.0f, 10.0f, 11.0f, 12.0f}) pushFloat(v);
  shortRecords.insert(shortRecords.end(), {0, 0, 1});
  qvl::MemStream_c shortIn(shortRecords.data(), static_cast<std::int32_t>(shortRecords.size()),
                           false);
  qvl::BinaryReader_c shortReader(&shortIn, qvl::kLittleEndian);
  // The set still holds three walls from the earlier read; finding two afterwards shows that
  // reading replaces them.
  ASSERT_TRUE(read.read(shortReader));
  ASSERT_EQ(read.getWalls().size(), 2u);
  EXPECT_TRUE(read.getWalls()[0]->isLowWall());
  expectRect(read.getWalls()[1]->getBox(), 9, 10, 11, 12);
}

TEST_F(WallSetTest, ACountLargerThanTheDataIsRefusedAndLeavesNoWalls) {
  const std::vector<std::uint8_t> cases[] = {
      {0xFF, 0xFF, 0xFF, 0xFF},  // four thousand million walls
      {2, 0, 0, 0, 1, 2, 3},     // a record cut short
      {1, 0, 0},                 // no count
  };
  for (const auto& bytes : cases) {
    WallSet set;
    // This wall is there so that the empty check means something: a failed read must also drop
    // what the set held before. The pointer must not be used after the read.
    auto* keep = new WallBlock;
    set.addWall(keep);
    qvl::MemStream_c in(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    qvl::BinaryReader_c reader(&in, qvl::kLittleEndian);
    EXPECT_FALSE(set.read(reader));
    EXPECT_TRUE(set.getWalls().empty());
  }
}

TEST_F(WallSetTest, GridCellsGrowWithTheZoneAndStopAt50) {
  // A zone gets size / 40 + 1 columns, so 400 gives 11. A size of 2000 would give 51 and is held
  // at 50, and 4000 gets larger cells of 4000 / 50 = 80 instead.
  const struct {
    float size;
    float cellSize;
    int columns;
  } cases[] = {{2000, 40, 50}, {4000, 80, 50}, {400, 40, 11}};
  for (const auto& c : cases) {
    walls().buildGrid(0, 0, c.size, c.size, world());
    ASSERT_NE(walls().getGrid(), nullptr) << c.size;
    EXPECT_FLOAT_EQ(walls().getGrid()->cellSize, c.cellSize);
    EXPECT_EQ(walls().getGrid()->columns, c.columns);
    EXPECT_EQ(walls().getGrid()->rows, c.columns);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const RectF& bad : {RectF{0, 0, 0, 100}, RectF{0, 0, -10, 100}, RectF{nan, 0, 10, 10}}) {
    // The loop above left a grid behind, so a null here shows that a refused zone also removes the
    // old grid.
    walls().buildGrid(bad.x, bad.y, bad.width, bad.height, world());
    EXPECT_EQ(walls().getGrid(), nullptr);
  }
}

TEST_F(WallSetTest, AWallStandsInEveryCellItOverlaps) {
  WallBlock* wall = add({30, 30, 20, 20});
  // The wall spans 30 to 50 on both axes and cells are 40 wide, so it crosses the line at 40 each
  // way and stands in four cells. They are listed with the second index running fastest.
  walls().buildGrid(0, 0, 400, 400, world());
  ASSERT_EQ(wall->cells().size(), 4u);
  EXPECT_EQ(wall->cells()[0], (CellRef{0, 0}));
  EXPECT_EQ(wall->cells()[1], (CellRef{0, 1}));
  EXPECT_EQ(wall->cells()[2], (CellRef{1, 0}));
  EXPECT_EQ(wall->cells()[3], (CellRef{1, 1}));
}

TEST_F(WallSetTest, ACopiedGridNamesOnlyTheCopysWalls) {
  add({30, 30, 20, 20});
  add({100, 100, 50, 10});
  walls().buildGrid(0, 0, 400, 400, world());
  WallSet copy;
  copy.copyFrom(walls());
  ASSERT_NE(copy.getGrid(), nullptr);
  const WallGrid& grid = *copy.getGrid();
  // A copied list that still named a source wall would dangle once the source set was gone.
  for (const auto& list : grid.cellLists) {
    for (const WallBlock* w : list) {
      EXPECT_NE(std::find(copy.getWalls().begin(), copy.getWalls().end(), w),
                copy.getWalls().end());
    }
  }
  for (std::size_t i = 0; i < copy.getWalls().size(); ++i)
    EXPECT_EQ(copy.getWalls()[i]->cells(), walls().getWalls()[i]->cells());
}

TEST_F(WallSetTest, ACopyLeavesTheWorldsExplosionsAlone) {
  manager->addWorldEntityToSecondList(new WorldObject);
  WallSet other;
  // Copying an empty set over the world's walls may replace the walls, but the explosion added
  // above has to stay.
  walls().copyFrom(other);
  EXPECT_EQ(world().getExplosions().size(), 1u);
}

TEST_F(WallSetTest, PiecesOutsideTheGridStayAsWallsWithoutCells) {
  // The wall spans x -200 to -50, wholly left of the grid. The cut leaves two pieces 70 wide,
  // which are kept although no cell can list them.
  add({-200, 0, 150, 20});
  walls().buildGrid(0, 0, 400, 400, world());
  walls().cutRect(-130, -5, 10, 30);
  ASSERT_EQ(walls().getWalls().size(), 2u);
  for (const WallBlock* piece : walls().getWalls()) EXPECT_TRUE(piece->cells().empty());
}

TEST_F(WallSetTest, CropKeepsOverlappingWallsMovedToTheCentreAndDropsTheGrid) {
  add({0, 0, 10, 10});
  add({100, 0, 10, 10});  // only touches the rectangle
  add({50, 50, 20, 20});
  walls().buildGrid(0, 0, 400, 400, world());
  // The rectangle spans x 10 to 100 and y 0 to 100, so its centre is (55, 50) and the wall at (50,
  // 50) moves to (-5, 0). The first wall ends at x = 10 and only touches it. The old grid no
  // longer fits the moved walls.
  walls().cropAndRecentre(10, 0, 90, 100);
  EXPECT_EQ(walls().getGrid(), nullptr);
  const auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  expectRect(b[0], -5, 0, 20, 20);
}

TEST_F(WallSetTest, OverlapTestsPassOverTheIgnoredAndLowWalls) {
  WallBlock* low = add({0, 0, 10, 10}, true);
  EXPECT_TRUE(walls().anyWallOverlaps({5, 5, 10, 10}));
  EXPECT_FALSE(walls().anyWallOverlaps({10, 0, 10, 10}));
  // The only wall is skipped here because it is the one to ignore, and in the next check because
  // low walls are passed over.
  EXPECT_FALSE(walls().anyWallOverlapsExcept({5, 5, 10, 10}, low, false));
  EXPECT_FALSE(walls().anyWallOverlapsExcept({5, 5, 10, 10}, nullptr, true));
}

TEST_F(WallSetTest, EdgesCarryHeightClassesAndTheCutTimeBits) {
  add({0.5f, 1.5f, 10, 10}, true);
  const auto edges = walls().buildEdges();
  ASSERT_EQ(edges.size(), 1u);
  // The order is left, right, top, bottom, with fractions cut off: 0.5 to 10.5 becomes 0 to 10,
  // and 1.5 to 11.5 becomes 1 to 11.
  EXPECT_EQ(edges[0].box[0], 0);
  EXPECT_EQ(edges[0].box[1], 10);
  EXPECT_EQ(edges[0].box[2], 1);
  EXPECT_EQ(edges[0].box[3], 11);
  EXPECT_EQ(edges[0].heightClass, 1);
  EXPECT_EQ(edges[0].uncut[1], 10);
  setWallHeights(90.0f, 20.0f);
  EXPECT_FLOAT_EQ(getTallWallHeight(), 90.0f);
  // The heights are shared beyond this test, so the usual pair is put back.
  setWallHeights(80.0f, 25.0f);
}

TEST_F(WallSetTest, EdgesOfAWallFarOutsideTheIntRangeHoldAtItsEnds) {
  // Casting a float this large straight to int is undefined behaviour, so the edges must be
  // limited first. At this size the width of 10 is lost in rounding, and both edges of an axis
  // land on the same limit.
  add({7.7e31f, -3e30f, 10, 10}, true);
  const auto edges = walls().buildEdges();
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_EQ(edges[0].box[0], 2147483647);
  EXPECT_EQ(edges[0].box[1], 2147483647);
  EXPECT_EQ(edges[0].box[2], -2147483647 - 1);
  EXPECT_EQ(edges[0].box[3], -2147483647 - 1);
}

}  // namespace
