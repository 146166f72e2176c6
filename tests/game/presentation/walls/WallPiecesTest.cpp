/*
 * Checks the order of the piece table, the picking of a piece for a length and thickness, and the
 * height class of low walls. A pick is an index into the sorted table, so the fixed indices used
 * here hold only after sortWallPieceDefs. The random generator is passed in, which lets a seed
 * repeat the same choices.
 */
#include "game/presentation/walls/WallPieces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/Random.h"

namespace {

std::vector<WallPieceDef> sortedTable() {
  std::vector<WallPieceDef> defs = wallPieceTable();
  sortWallPieceDefs(defs);
  return defs;
}

TEST(WallPiecesTest, TheSortKeepsTheTableOrderButTurnsTheThreeFillersRound) {
  const std::vector<WallPieceDef> defs = sortedTable();
  ASSERT_EQ(defs.size(), 26u);
  std::vector<std::string> names;
  for (const WallPieceDef& def : defs) names.push_back(def.name);
  EXPECT_EQ(names[12], "Filler_Block03");
  EXPECT_EQ(names[13], "Filler_Block02");
  EXPECT_EQ(names[14], "Filler_Block01");
  for (int i = 0; i < 26; ++i) {
    if (i >= 12 && i <= 14) continue;
    EXPECT_EQ(names[static_cast<std::size_t>(i)], kWallPieceRows[i].name) << i;
  }
  EXPECT_FLOAT_EQ(defs[3].halfDepth, 50.0f) << "2mBlockWIDE_01";
}

TEST(WallPiecesTest, APieceIsPickedByLengthThenThickness) {
  const std::vector<WallPieceDef> defs = sortedTable();
  // Lengths are matched against a piece's half length: 70 is 5 away from 75 but 20 away from 50. A
  // length far beyond the table, such as 1000, still gets a piece.
  const struct {
    float length, thickness;
    std::int32_t kind;
    const char* name;
  } cases[] = {
      // The 2 m block (half 50) fits 60; the 3 m one (75) is not closer.
      {60.0f, 20.0f, kPieceBlock, "2mBlock_01"},
      {60.0f, 30.0f, kPieceBlock, "2mBlockWIDE_01"},
      // 70 is closer to 75 than to 50: the 3 m block is shrunk instead.
      {70.0f, 20.0f, kPieceBlock, "3mBlock_01"},
      {55.0f, 6.0f, kPiecePanel, "2mPanel"},
      {10.0f, 6.0f, kPiecePanel, "Filler_Block"},
      {1000.0f, 6.0f, kPieceHalfPanel, "2mPanel_HH_01"},
      {300.0f, 6.0f, kPieceWindow, "Window"},
  };
  qvl::Random_c random(7, 0);
  for (const auto& c : cases) {
    const int index = pickWallPiece(defs, random, c.length, c.thickness, c.kind);
    ASSERT_GE(index, 0);
    // Only the start of the name is compared, since rows that fit equally well are picked at
    // random and differ in their endings.
    EXPECT_EQ(std::strncmp(defs[static_cast<std::size_t>(index)].name, c.name, std::strlen(c.name)), 0)
        << c.length << " " << c.thickness << ": " << defs[static_cast<std::size_t>(index)].name;
  }
}

TEST(WallPiecesTest, IdenticalRowsAreChosenAtRandomFromTheSeed) {
  const std::vector<WallPieceDef> defs = sortedTable();
  std::vector<int> first, second;
  for (int run = 0; run < 2; ++run) {
    qvl::Random_c random(1234, 0);
    for (int i = 0; i < 40; ++i)
      (run == 0 ? first : second).push_back(pickWallPiece(defs, random, 60.0f, 6.0f, kPiecePanel));
  }
  EXPECT_EQ(first, second);
  // Guards against a pick that ignores the generator: the two runs would then match as well, with
  // one index throughout.
  bool several = false;
  for (int index : first) {
    EXPECT_GE(index, 18);
    EXPECT_LE(index, 21) << "one of the four 2 m panels";
    several = several || index != first.front();
  }
  EXPECT_TRUE(several);
}

TEST(WallPiecesTest, OnlyLongThinLowWallsStayLow) {
  const struct {
    WallRect_s rect;
    std::int32_t expected;
  } cases[] = {
      {{0, 100, 0, 6, 1}, 1},    // long and thin
      {{0, 100, 0, 20, 1}, 0},   // 20 thick: a block
      {{0, 20, 0, 9, 1}, 0},     // thin but short
      {{0, 100, 0, 20, 2}, 2},   // tall walls stay
  };
  // A low wall that fails either test, length or thinness, drops from class 1 to class 0.
  for (const auto& c : cases) EXPECT_EQ(classifyLowWall(c.rect).heightClass, c.expected);
}

}  // namespace
