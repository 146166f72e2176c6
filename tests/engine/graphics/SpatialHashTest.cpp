/*
 * Pins down how a spatial hash turns coordinates into cell keys: the key formula, the rectangle
 * query and the segment walk. The query tests append keys to a vector and compare it with the keys
 * of cells written out by hand, so order counts as well as content. Those expected keys come from
 * CellKey itself, which is why one test holds that function to literal numbers.
 */
#include "engine/graphics/SpatialHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qvl {
namespace {

using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;

std::vector<std::uint32_t> keysOf(const Cells& cells) {
  std::vector<std::uint32_t> keys;
  for (const auto& [x, y] : cells) keys.push_back(SpatialHash_c::CellKey(x, y));
  return keys;
}

std::vector<std::uint32_t> toStd(const Vector_c<std::uint32_t>& keys) {
  return std::vector<std::uint32_t>(keys.begin(), keys.end());
}

// SetCellSize takes the size and its reciprocal, 1 / 16 = 0.0625, and the caller keeps the two in
// step. It must follow Clear, which zeroes both.
SpatialHash_c gridOf16() {
  SpatialHash_c hash;
  hash.Clear();
  hash.SetCellSize(16, 0.0625f);
  return hash;
}

TEST(SpatialHashTest, CellKeysWrapIn32Bits) {
  // The key is 1997 * x + 2659 * y + 4662: one step in x gives 6659, one in y 7321, and (-1, -1)
  // gives 6.
  EXPECT_EQ(SpatialHash_c::CellKey(0, 0), 4662u);
  EXPECT_EQ(SpatialHash_c::CellKey(1, 0), 6659u);
  EXPECT_EQ(SpatialHash_c::CellKey(0, 1), 7321u);
  EXPECT_EQ(SpatialHash_c::CellKey(-1, -1), static_cast<std::uint32_t>(4662 - 1997 - 2659));
  EXPECT_EQ(SpatialHash_c::CellKey(0x7fffffff, 0),
            static_cast<std::uint32_t>(0x7fffffffu * 1997u + 4662u));
}

TEST(SpatialHashTest, ClearZeroesTheCellSize) {
  SpatialHash_c hash = gridOf16();
  hash.Clear();
  EXPECT_EQ(hash.GetCellSize(), 0.0f);
  EXPECT_EQ(hash.GetInvCellSize(), 0.0f);
}

TEST(SpatialHashTest, CollectCellsAppendsRowsWithColumnsAscending) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    Cells cells;
  };
  // Columns round down: x 31 is 31 * 0.0625 = 1.94, column 1. A fractional y is raised first, so
  // 15.5 counts as 16 and lands in row 1.
  const Case cases[] = {
      {"two columns of one row", 0, 0, 31, 15, {{0, 0}, {1, 0}}},
      {"y raised to the next whole number", 0, 15.5f, 0, 15.5f, {{0, 1}}},
      {"x not raised", 15.5f, 0, 15.5f, 0, {{0, 0}}},
      {"rows then columns", -1, 0, 16, 16, {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
      {"inverted rows append nothing", 0, 40, 31, 0, {}},
      {"inverted columns append nothing", 40, 0, 0, 31, {}},
  };
  const SpatialHash_c hash = gridOf16();
  for (const Case& c : cases) {
    Vector_c<std::uint32_t> keys;
    keys.PushBack(1);  // keys are appended after what is there
    hash.CollectCells(c.x0, c.y0, c.x1, c.y1, keys);
    std::vector<std::uint32_t> expected{1};
    for (std::uint32_t key : keysOf(c.cells)) expected.push_back(key);
    EXPECT_EQ(toStd(keys), expected) << c.what;
  }
}

TEST(SpatialHashTest, WalkSegmentAppendsTheCrossedCellsInOrder) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    Cells cells;
  };
  // The diagonal rises 20 over 32, so it meets x = 16 at y = 9, y = 16 at x = 27.2 and x = 32 at y
  // = 19: column, row, column. Ending at y = 20 instead, it meets x = 32 and y = 16 together.
  const Case cases[] = {
      {"inside one cell", 1, 1, 15, 15, {{0, 0}}},
      {"a single point", 3, 3, 3, 3, {{0, 0}}},
      {"along x", 1, 1, 40, 1, {{0, 0}, {1, 0}, {2, 0}}},
      {"backwards along x", 40, 1, 1, 1, {{2, 0}, {1, 0}, {0, 0}}},
      {"along y", 1, 1, 1, 40, {{0, 0}, {0, 1}, {0, 2}}},
      {"diagonal", 8, 4, 40, 24, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      {"through a corner x goes first", 8, 4, 40, 20, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
      {"negative cells", -1, -1, -20, -1, {{-1, -1}, {-2, -1}}},
  };
  const SpatialHash_c hash = gridOf16();
  for (const Case& c : cases) {
    Vector_c<std::uint32_t> keys;
    hash.WalkSegment(c.x0, c.y0, c.x1, c.y1, keys);
    EXPECT_EQ(toStd(keys), keysOf(c.cells)) << c.what;
  }
}

TEST(SpatialHashTest, WalkSegmentEndsInTheEndCellWhenItsRowComesFirst) {
  // The end lies on a column edge: in float arithmetic the walk reaches the
  // end row while the next column edge still seems further away than the
  // next row edge. It goes on along x to the end cell.
  SpatialHash_c hash;
  hash.SetCellSize(0.1f, 10.0f);
  Vector_c<std::uint32_t> keys;
  hash.WalkSegment(0.4f, 1.85f, 0.5f, 0.6f, keys);
  Cells cells;
  // Column 4 from row 18 (1.85 * 10 = 18.5) down to row 6 makes thirteen cells before the end
  // cell.
  for (std::int32_t row = 18; row >= 6; --row) cells.push_back({4, row});
  cells.push_back({5, 6});
  EXPECT_EQ(toStd(keys), keysOf(cells));
}

TEST(SpatialHashTest, NonFiniteCoordinatesAppendNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const SpatialHash_c hash = gridOf16();
  // One vector serves the four calls, so a key from whichever of them fails the last check.
  Vector_c<std::uint32_t> keys;
  hash.CollectCells(0, 0, nan, 10, keys);
  hash.CollectCells(-inf, 0, 10, 10, keys);
  hash.WalkSegment(0, 0, 10, nan, keys);
  hash.WalkSegment(inf, 0, 10, 0, keys);
  EXPECT_TRUE(keys.IsEmpty());
}

}  // namespace
}  // namespace qvl
