/*
 * Tests two layers: the functions that work out standing spots beside a wall's rectangle, and the
 * script call that puts two teams on such spots inside their zones. The fixture splits an 800 by
 * 400 map with a full-height wall and marks the map as checked. Its spawn() issues the command as
 * a script would, and the tests then read the encounter's player entries. After the two zone names
 * come the unit types, first those of team 1 and then those of team 2.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/encounter/StepsAcross.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/units/Player.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

TEST(WallWiseSpots, SideSpotsStandEvery40UnitsAlongTheLongSide) {
  struct Case {
    RectF wall;
    std::size_t spots;
  };
  // Every step t gives one spot on each long side, and t must stay below the length. A length of
  // 101 has the steps 20, 60 and 100, so six spots; a length of 20 has none.
  const Case cases[] = {
      {{0, 0, 30, 10}, 2},  // t = 20 only
      {{0, 0, 10, 30}, 2},  // the same upright
      {{0, 0, 20, 8}, 0},   // exactly 20 long
      {{0, 0, 101, 8}, 6},  // t = 20, 60, 100
      {{0, 0, 20, 20}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Vec2> spots = sideLayoutSpots(c.wall);
    EXPECT_EQ(spots.size(), c.spots) << c.wall.width << " x " << c.wall.height;
  }
  // The wall covers x 100 to 130 and y 100 to 110. Its one step lies at x 120, with the first spot
  // above the wall and the second below, each at least 20 units clear of it.
  const std::vector<Vec2> two = sideLayoutSpots({100, 100, 30, 10});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FLOAT_EQ(two[0].x, 120.0f);
  EXPECT_GE(100.0f - two[0].y, 20.0f);
  EXPECT_LT(100.0f - two[0].y, 28.0f);
  EXPECT_GE(two[1].y - 110.0f, 20.0f);
}

TEST(WallWiseSpots, CornerSpotsStandBesideBothEnds) {
  // The upright wall runs from y 100 to 180, so the spots lie 20 units in from its ends, at 120
  // and 160. Index 0 is left of the wall and index 2 right of it.
  const std::vector<Vec2> spots = cornerLayoutSpots({100, 100, 10, 80});
  ASSERT_EQ(spots.size(), 4u);
  EXPECT_FLOAT_EQ(spots[0].y, 120.0f);
  EXPECT_FLOAT_EQ(spots[1].y, 160.0f);
  EXPECT_LT(spots[0].x, 100.0f);
  EXPECT_GT(spots[2].x, 110.0f);
}

class WallWisePlacementTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    registerType("Sniper");
    registerType("Gunner");
    // Without this flag the spawn call still reports success but places nothing, and the tests
    // would find no units.
    manager->getMapCheck().generatedMapOk = true;
    addZone("gameZone", {0, 0, 800, 400});
    addZone("start1", {0, 0, 240, 400});
    addZone("start2", {560, 0, 240, 400});
    // A full wall down the middle hides the two halves from each other; short
    // walls give each side its cover.
    addWall({396, 0, 8, 400});
    for (int i = 0; i < 4; ++i) {
      // The cover walls start at y 40, 130, 220 and 310. The two columns, x 60 to 180 and x 620 to
      // 740, mirror each other about x = 400, so a mirrored spot also has a wall beside it.
      addWall({60, 40.0f + 90.0f * i, 120, 8});
      addWall({620, 40.0f + 90.0f * i, 120, 8});
    }
  }
  std::vector<Player*> unitsOf(int team) {
    std::vector<Player*> units;
    for (EncounterPlayerEntry* entry : encounter().getPlayerEntries()) {
      if (entry->unit->getTeam() == team) units.push_back(entry->unit);
    }
    return units;
  }
  bool spawn(const std::vector<const char*>& args) {
    // Slot 0 is the command name and slot 1 is left blank, so the script's own arguments begin at
    // index 2.
    std::vector<const char*> argv = {"spawnUnitsWallWiseWithZones", ""};
    argv.insert(argv.end(), args.begin(), args.end());
    return Con::toBool(Con::execute(holder, static_cast<int>(argv.size()), argv.data()));
  }
};

TEST_F(WallWisePlacementTest, EachSideGetsSpotsBesideTheWallsOfItsZone) {
  // Two units a side: the first two type names go to team 1, the last two to team 2.
  ASSERT_TRUE(spawn({"300", "2", "start1", "start2", "Sniper", "Gunner", "Sniper", "Gunner"}));
  const std::vector<Player*> side1 = unitsOf(1);
  const std::vector<Player*> side2 = unitsOf(2);
  ASSERT_EQ(side1.size(), 2u);
  ASSERT_EQ(side2.size(), 2u);
  for (Player* unit : side1) EXPECT_LT(unit->getPosition().x, 240.0f);
  for (Player* unit : side2) EXPECT_GT(unit->getPosition().x, 560.0f);
  // The holder also records one spawn point for each unit placed on side 1.
  EXPECT_EQ(holder->spawnPoints1.size(), 2u);
  for (Player* a : side1) {
    for (Player* b : side1) {
      if (a == b) continue;
      const float dx = a->getPosition().x - b->getPosition().x;
      const float dy = a->getPosition().y - b->getPosition().y;
      EXPECT_GE(std::sqrt(dx * dx + dy * dy), 40.0f);
    }
  }
}

TEST_F(WallWisePlacementTest, ASymmetricLevelAddsEverySide1UnitsMirrorForSide2) {
  manager->symetricalGen = true;
  // The mirror line is x = 400, so a unit at x gets its mirror at 2 * 400 - x = 800 - x, with y
  // unchanged.
  manager->symPoint = 400.0f;
  // Three names are enough for three units a side here, because team 2 takes its types from the
  // mirrored units.
  ASSERT_TRUE(spawn({"-1", "3", "start1", "start2", "Sniper", "Gunner", "Sniper"}));
  const std::vector<Player*> side1 = unitsOf(1);
  const std::vector<Player*> side2 = unitsOf(2);
  ASSERT_EQ(side1.size(), 3u);
  ASSERT_EQ(side2.size(), 3u);
  // Units are added in pairs: each side-1 unit is followed by its mirror.
  const auto& entries = encounter().getPlayerEntries();
  for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
    const Player* unit = entries[i]->unit;
    const Player* mirror = entries[i + 1]->unit;
    EXPECT_EQ(unit->getTeam(), 1);
    EXPECT_EQ(mirror->getTeam(), 2);
    EXPECT_FLOAT_EQ(mirror->getPosition().x, 800.0f - unit->getPosition().x);
    EXPECT_FLOAT_EQ(mirror->getPosition().y, unit->getPosition().y);
    EXPECT_EQ(mirror->getPlayerData(), unit->getPlayerData());
  }
}

TEST_F(WallWisePlacementTest, AMirrorThatWouldStandInAWallIsNotPlaced) {
  manager->symetricalGen = true;
  manager->symPoint = 400.0f;
  // Fill the right half with one wall: no mirror can stand anywhere.
  addWall({404, 0, 396, 400});
  ASSERT_TRUE(spawn({"-1", "2", "start1", "", "Sniper", "Gunner"}));
  // Not even the side-1 units are added: a unit and its mirror are placed together or not at all.
  EXPECT_TRUE(encounter().getPlayerEntries().empty());
}

TEST_F(WallWisePlacementTest, BadArgumentsAndAFailedMapCheckPlaceNothing) {
  // team1Count above the number of names is refused.
  EXPECT_FALSE(spawn({"300", "3", "start1", "start2", "Sniper", "Gunner"}));
  EXPECT_TRUE(encounter().getPlayerEntries().empty());
  // An unknown unit type is skipped; the others are placed.
  ASSERT_TRUE(spawn({"300", "1", "start1", "start2", "Nobody", "Gunner"}));
  EXPECT_TRUE(unitsOf(1).empty());
  EXPECT_EQ(unitsOf(2).size(), 1u);
  // After a failed map check nothing is placed, though the call succeeds.
  encounter().clearUnits();
  // The units of the call before had to be cleared first, as they would otherwise still be counted
  // below.
  manager->getMapCheck().generatedMapOk = false;
  EXPECT_TRUE(spawn({"300", "1", "start1", "start2", "Sniper", "Gunner"}));
  EXPECT_TRUE(encounter().getPlayerEntries().empty());
}

TEST_F(WallWisePlacementTest, OnlyCellsTheMapCheckReachedTakeUnits) {
  MapCheckGrid& grid = manager->getMapCheck();
  // The cell list must hold width times height entries. All zeros mean that no cell was reached,
  // so the first call succeeds without placing anyone; all ones open the whole map.
  grid.gridWidth = 101;
  grid.gridHeight = 51;
  grid.cells.assign(101 * 51, 0);
  EXPECT_TRUE(spawn({"300", "1", "start1", "start2", "Sniper", "Gunner"}));
  EXPECT_TRUE(encounter().getPlayerEntries().empty());
  grid.cells.assign(101 * 51, 1);
  EXPECT_TRUE(spawn({"300", "1", "start1", "start2", "Sniper", "Gunner"}));
  EXPECT_EQ(encounter().getPlayerEntries().size(), 2u);
}

TEST_F(WallWisePlacementTest, TheSameSeedPlacesTheSameWay) {
  // Clears the units and sets the seed inside the run, so that both runs start from the same
  // state.
  auto run = [&] {
    encounter().clearUnits();
    Platform::setRandomSeed(99);
    EXPECT_TRUE(spawn({"300", "2", "start1", "start2", "Sniper", "Gunner", "Sniper", "Gunner"}));
    std::vector<float> places;
    for (EncounterPlayerEntry* entry : encounter().getPlayerEntries()) {
      places.push_back(entry->unit->getPosition().x);
      places.push_back(entry->unit->getPosition().y);
    }
    return places;
  };
  const std::vector<float> first = run();
  // Four units with an x and a y each.
  EXPECT_EQ(first.size(), 8u);
  // The second run follows in the same match, so state left over from the first would show up as a
  // difference.
  EXPECT_EQ(run(), first);
}

// A wall longer than any level gets spots along its first stretch only, and
// the walk along it ends.
TEST(WallWiseSpots, AWallOfAnyLengthGetsBoundedSideSpots) {
  // The first wall is far too long to step along in full. The second starts at 1e10, where
  // neighbouring floats are 1024 apart, so adding 40 to a position changes nothing and a loop that
  // waits for the far end would not finish.
  for (const RectF& wall : {RectF{0, 0, 8, 1.0e10f}, RectF{1.0e10f, 0, 3.0e38f, 8}}) {
    const std::vector<Vec2> spots = sideLayoutSpots(wall);
    EXPECT_FALSE(spots.empty());
    // The step limit counts for each of the two long sides.
    EXPECT_LE(spots.size(), 2u * static_cast<std::size_t>(kMaxStepsAcross));
  }
}

}  // namespace
