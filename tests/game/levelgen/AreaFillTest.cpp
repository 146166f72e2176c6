/*
 * Checks how the level generator fills a rectangle with blocks: which corner a block takes, how
 * the remaining space is cut in two, and when filling ends. A test registers blocks, seeds the
 * random generators, runs a fill and reads the stamped walls back from an encounter. Framed blocks
 * put down four walls each, so walls are read in groups of four, with the outermost block first.
 * Seeding has to come directly before a fill whose outcome is compared, because the result depends
 * on the position in two separate random sequences. The last test runs the fill through the script
 * console instead.
 */
#include <gtest/gtest.h>

#include "game/encounter/Geometry.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/levelgen/LevelGenTestSupport.h"

namespace {

// The draws a one-block fill takes at depth 0 before the split, replayed on
// generators of their own: the block, two mirror draws, two corridor draws,
// the corner and the split.
struct OutermostDraws {
  std::int32_t corner;
  bool odd;
};

// Both generators start from the same seed, as after Platform::setRandomSeed. Only the order
// within each sequence matters: the corner is the second game draw and the split the third, so one
// more or one fewer draw in the fill breaks the replay.
OutermostDraws replayOutermost(std::int32_t seed) {
  ParkMillerRandom game(seed);
  ParkMillerRandom platform(seed);
  game.next();
  for (int i = 0; i < 4; ++i) platform.next();
  OutermostDraws draws;
  draws.corner = static_cast<std::int32_t>(static_cast<std::uint32_t>(game.next()) & 3);
  draws.odd = (static_cast<std::uint32_t>(game.next()) & 1) != 0;
  return draws;
}

class AreaFillTest : public LevelGenTest {
 protected:
  // Starts at depth 0 and adds to the fixture's encounter without clearing it. A corner of -1
  // leaves the choice to the random draw, while 0 to 3 fixes it.
  void fill(const RectF& area, float minGap, float maxGap, float minSide, int corner) {
    FillSettings settings;
    settings.minGap = minGap;
    settings.maxGap = maxGap;
    settings.minSide = minSide;
    settings.corner = corner;
    generator().fillRect(area, settings, 0, encounter);
  }
  std::size_t wallCount() const { return encounter.getWalls().getWalls().size(); }

  Encounter encounter;
};

TEST_F(AreaFillTest, TheOutermostBlockTouchesTheDrawnCornerAndTheRestFillsTheTwoSubAreas) {
  addFramedBlock(100, 100);
  for (std::int32_t seed : {1, 7, 99, 12345}) {
    SCOPED_TRACE(seed);
    // The encounter is shared by the seeds. Without clearing, walls 0 to 3 would still be those of
    // the first seed.
    encounter.getWalls().clearAndNotify();
    const OutermostDraws draws = replayOutermost(seed);
    Platform::setRandomSeed(seed);
    fill({0, 0, 300, 300}, 10, 40, 60, -1);
    ASSERT_GE(wallCount(), 4u);
    const RectF first = boundsOfWalls(encounter, 0, 4);
    // Bit 0 of the corner means right and bit 1 means bottom. Corner 3 therefore puts the 100 x
    // 100 block at 300 - 100 = 200 on both axes.
    const bool right = draws.corner == 1 || draws.corner == 3;
    const bool bottom = draws.corner >= 2;
    EXPECT_FLOAT_EQ(first.x, right ? 200.0f : 0.0f);
    EXPECT_FLOAT_EQ(first.y, bottom ? 200.0f : 0.0f);
    EXPECT_FLOAT_EQ(first.width, 100.0f);
    const std::vector<RectF> rest = LevelGenerator::splitRest(
        {0, 0, 300, 300}, draws.corner, draws.odd, first.x, first.y, 100, 100);
    ASSERT_EQ(rest.size(), 2u);
    // The only sub-area a block fits (200 x 300 or 300 x 200) holds every
    // later block, which overlaps neither the first nor the other sub-area.
    for (std::size_t i = 4; i < wallCount(); i += 4) {
      const RectF later = boundsOfWalls(encounter, i, 4);
      const bool inFirst = rectContainsRect(rest[0], later);
      const bool inSecond = rectContainsRect(rest[1], later);
      EXPECT_TRUE(inFirst != inSecond);
    }
  }
}

// An odd draw gives one sub-area the full width, an even draw gives one the full height. For
// corner 0 the block covers 10 to 110, leaving 300 - 110 = 190 beyond it: odd yields 190 x 110
// beside it and 300 x 190 below, even yields 190 x 300 beside it and 110 x 190 below. The order of
// the two is checked as well.
TEST_F(AreaFillTest, TheSubAreasFollowTheCornerAndTheSplitDraw) {
  struct Case {
    int corner;
    bool odd;
    RectF a;
    RectF b;
  };
  // A 100 x 100 block in a 300 x 300 area, 10 in from the corner each way.
  const Case cases[] = {
      {0, true, {110, 0, 190, 110}, {0, 110, 300, 190}},
      {0, false, {110, 0, 190, 300}, {0, 110, 110, 190}},
      {1, true, {0, 0, 190, 110}, {0, 110, 300, 190}},
      {1, false, {0, 0, 190, 300}, {190, 110, 110, 190}},
      {2, true, {0, 0, 300, 190}, {110, 190, 190, 110}},
      {2, false, {110, 0, 190, 300}, {0, 0, 110, 190}},
      {3, true, {0, 0, 300, 190}, {0, 190, 190, 110}},
      {3, false, {0, 0, 190, 300}, {190, 0, 110, 190}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner * 2 + (c.odd ? 1 : 0));
    // The far position keeps the same 10 margin: 300 - 100 - 10 = 190.
    const float px = (c.corner == 1 || c.corner == 3) ? 190.0f : 10.0f;
    const float py = c.corner >= 2 ? 190.0f : 10.0f;
    const std::vector<RectF> rest =
        LevelGenerator::splitRest({0, 0, 300, 300}, c.corner, c.odd, px, py, 100, 100);
    ASSERT_EQ(rest.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const RectF& want = k == 0 ? c.a : c.b;
      EXPECT_FLOAT_EQ(rest[k].x, want.x);
      EXPECT_FLOAT_EQ(rest[k].y, want.y);
      EXPECT_FLOAT_EQ(rest[k].width, want.width);
      EXPECT_FLOAT_EQ(rest[k].height, want.height);
    }
  }
}

// With a gap of 10, a side of 90 makes exactly 100 and is refused, while 89 makes 99 and fits.
TEST_F(AreaFillTest, ABlockFitsOnlyWhenTheGapAndItsSideAreStrictlySmallerThanTheArea) {
  addFramedBlock(90, 50);
  Platform::setRandomSeed(5);
  fill({0, 0, 100, 300}, 10, 40, 20, -1);
  EXPECT_EQ(wallCount(), 0u);
  // The 90 wide block stays registered but still cannot fit, so the first block placed must be the
  // 89 wide one. Nothing was stamped before, so the walls need no clearing.
  addFramedBlock(89, 50);
  fill({0, 0, 100, 300}, 10, 40, 20, -1);
  EXPECT_GE(wallCount(), 4u);
  EXPECT_FLOAT_EQ(boundsOfWalls(encounter, 0, 4).width, 89.0f);
}

// A fixed corner must still use up the corner draw. Otherwise the same seed would give different
// later choices, which the comparison of both generator states would show.
TEST_F(AreaFillTest, AFixedCornerPlacesThereAndKeepsTheDrawSequence) {
  // Every sub-area is 50 wide, below minSide: one block only.
  addFramedBlock(100, 100);
  Platform::setRandomSeed(77);
  fill({0, 0, 150, 150}, 10, 40, 60, -1);
  const std::int32_t gameAfterRandom = Sim::gameRandom().getSeed();
  const std::int32_t platformAfterRandom = Platform::random().getSeed();
  encounter.getWalls().clearAndNotify();
  Platform::setRandomSeed(77);
  fill({0, 0, 150, 150}, 10, 40, 60, 2);
  EXPECT_EQ(Sim::gameRandom().getSeed(), gameAfterRandom);
  EXPECT_EQ(Platform::random().getSeed(), platformAfterRandom);
  ASSERT_EQ(wallCount(), 4u);
  const RectF placed = boundsOfWalls(encounter, 0, 4);
  EXPECT_FLOAT_EQ(placed.x, 0.0f);
  // Corner 2 is bottom left: 150 - 100 = 50.
  EXPECT_FLOAT_EQ(placed.y, 50.0f);
}

TEST_F(AreaFillTest, ABlockHoleIsFilledAgainAsOftenAsTheScriptAsks) {
  GenBlock& room = addFramedBlock(100, 100);
  auto* hole = new Trigger("blockHole", true);
  hole->rect = {10, 10, 80, 80};
  room.triggers.push_back(hole);
  // Registration order matters here: the large block is number 0, which the seed search below
  // relies on when it looks for an even first draw.
  addFramedBlock(40, 40);
  // A seed whose first draw picks the large block.
  std::int32_t seed = 1;
  while ((static_cast<std::uint32_t>(ParkMillerRandom(seed).next()) % 2) != 0) ++seed;
  for (float change : {0.0f, 1.0f}) {
    SCOPED_TRACE(change);
    encounter.getWalls().clearAndNotify();
    Con::setFloatVariable("$LevelGenBlockHoleChange", change);
    Platform::setRandomSeed(seed);
    // Corner 0 puts the room at the origin, so the hole's block coordinates are also encounter
    // coordinates. The hole is centred, 10 from each side, so mirroring the room does not move it.
    // In its 80 x 80 only the 40 wide block fits.
    fill({0, 0, 150, 150}, 10, 40, 60, 0);
    ASSERT_GE(wallCount(), 4u);
    EXPECT_FLOAT_EQ(boundsOfWalls(encounter, 0, 4).width, 100.0f);
    if (change == 0.0f) {
      EXPECT_EQ(wallCount(), 4u);
    } else {
      ASSERT_EQ(wallCount(), 8u);
      const RectF inner = boundsOfWalls(encounter, 4, 4);
      EXPECT_FLOAT_EQ(inner.width, 40.0f);
      EXPECT_TRUE(rectContainsRect({10, 10, 80, 80}, inner));
    }
  }
}

// The speck has a single wall, so the wall count equals the number of stamps. Reaching the limit
// makes fillRect return false, but what was stamped until then stays in the encounter.
TEST_F(AreaFillTest, AFillOfTinyBlocksStopsAtItsBounds) {
  GenBlock* speck = new GenBlock;
  speck->addWall(0, 0, 1, 1);
  speck->w = speck->h = 1;
  generator().addBlock(speck);
  FillSettings settings;
  settings.minSide = 1;
  Platform::setRandomSeed(9);
  EXPECT_FALSE(generator().fillRect({0, 0, 20000, 20000}, settings, 0, encounter));
  EXPECT_LE(wallCount(), static_cast<std::size_t>(LevelGenerator::kMaxStampsPerFill));
  EXPECT_GT(wallCount(), 0u);
}

// The block has a fifth wall inside its frame, yet four walls are expected: a plain room takes
// over the block's size, not its contents. The wall thickness comes from the console variable.
TEST_F(AreaFillTest, PlainRoomsStampFramesOfTheBlocksSizes) {
  GenBlock& block = addFramedBlock(100, 60);
  block.addWall(40, 20, 20, 20);
  Con::setFloatVariable("$levelGenStandardWallWidth", 8.0f);
  FillSettings settings;
  settings.minGap = 10;
  settings.maxGap = 40;
  // The space left beside a 100 x 60 block in this area is under 200 on one side, so only one room
  // is made.
  settings.minSide = 200;
  settings.plainRooms = true;
  Platform::setRandomSeed(3);
  generator().fillRect({0, 0, 200, 200}, settings, 0, encounter);
  ASSERT_EQ(wallCount(), 4u);
  EXPECT_FLOAT_EQ(encounter.getWalls().getWalls()[0]->getBox().height, 8.0f);
  const RectF frame = boundsOfWalls(encounter, 0, 4);
  EXPECT_FLOAT_EQ(frame.width, 100.0f);
  EXPECT_FLOAT_EQ(frame.height, 60.0f);
  EXPECT_FALSE(block.mirroredX || block.mirroredY);
}

}  // namespace

namespace {

class ScriptFillTest : public LevelGenTest {};

// Refused arguments must leave the old walls untouched, so the checks have to come before the
// clearing.
TEST_F(ScriptFillTest, TheScriptsFillReplacesTheWallsAndRefusesArgumentsThatWouldNotEnd) {
  auto* holder = new ScriptEncounter;
  ASSERT_TRUE(holder->registerObject("FillEnc"));
  holder->newEncounter();
  Encounter& encounter = *holder->getEncounter();
  // This wall lies outside the area to be filled. It being the only wall shows that a call was
  // refused, and no wall at x 300 or beyond shows that it was replaced.
  auto* old = new WallBlock;
  old->setRect({500, 500, 8, 8});
  encounter.getWalls().addWall(old);
  addFramedBlock(100, 100);
  struct Case {
    const char* minGap;
    const char* maxGap;
    const char* minSide;
  };
  // Each case spoils one rule: a zero minimum side, a minimum gap above the maximum, a negative
  // gap, and a NaN, which compares false with any number.
  for (const Case& bad : {Case{"10", "40", "0"}, Case{"50", "40", "60"}, Case{"-1", "40", "60"},
                          Case{"10", "nan", "60"}}) {
    Con::executef(holder, "fillArea", "0", "0", "300", "300", bad.minGap, bad.maxGap, bad.minSide,
                  "-1", "0", "0");
    ASSERT_EQ(encounter.getWalls().getWalls().size(), 1u);
  }
  Con::executef(holder, "fillArea", "0", "0", "300", "300", "10", "40", "60", "-1", "0", "0");
  EXPECT_GE(encounter.getWalls().getWalls().size(), 4u);
  for (const WallBlock* wall : encounter.getWalls().getWalls()) EXPECT_LT(wall->getBox().x, 300.0f);
  holder->deleteObject();
}

}  // namespace
