/*
 * Tests how an encounter moves its units into zones chosen by name prefix, how it mirrors its map,
 * and how areas become spawn zones. Zones are tiled with 30-unit cells, and a placed unit stands
 * at the centre of a free one. Units start at (500, 500), outside the zones used for placement, so
 * their position tells whether they were moved. The encounter's placedUnitCount carries over
 * between calls, so a later call handles only the units added since.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

class ZonePlacementTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    sniper = registerType("Sniper");
  }
  void addUnits(int team, int count) {
    for (int i = 0; i < count; ++i) encounter().addUnit(500, 500, team, sniper, "");
  }
  std::vector<Vec2> placesOf(int team) {
    std::vector<Vec2> places;
    for (EncounterPlayerEntry* entry : encounter().getPlayerEntries()) {
      if (entry->unit->getTeam() == team) places.push_back(entry->unit->getPosition());
    }
    return places;
  }
  // Has to run before putUnitsInZones. With this mode cells are filled in order; the tests without
  // it expect only distinct cells, not particular ones.
  void useSequentialMode() { manager->setCommands({"$gameMode Secure2;"}); }

  PlayerData* sniper = nullptr;
};

TEST_F(ZonePlacementTest, SequentialModeFillsTheCellsInOrderPastBlockedOnes) {
  useSequentialMode();
  addZone("start1", {0, 0, 90, 30});  // three cells in a row
  addZone("start2", {300, 0, 60, 60});
  // The cell centres are x 15, 45 and 75. The wall covers x 35 to 45, inside the middle cell, so
  // the second unit goes on to 75.
  addWall({35, 5, 10, 10});  // blocks the middle cell
  addUnits(1, 2);
  addUnits(2, 1);
  encounter().putUnitsInZones({"start1"}, {"start2"});
  const std::vector<Vec2> side1 = placesOf(1);
  EXPECT_FLOAT_EQ(side1[0].x, 15.0f);
  EXPECT_FLOAT_EQ(side1[1].x, 75.0f);
  // The first cell of a zone that starts at x 300 has its centre at 315.
  EXPECT_FLOAT_EQ(placesOf(2)[0].x, 315.0f);
  // The plan starts where the unit now stands.
  const Waypoint& start = encounter().getPlayerEntries()[0]->plan->edges[0]->getStartWaypoint();
  EXPECT_FLOAT_EQ(start.x, 15.0f);
  EXPECT_FLOAT_EQ(start.y, 15.0f);
  EXPECT_EQ(encounter().placedUnitCount, 3);
}

TEST_F(ZonePlacementTest, CellsAreWhole30UnitSquares) {
  useSequentialMode();
  // Each case has one unit more than the zone has cells, so the number of moved units equals the
  // number of cells.
  struct Case {
    RectF zone;
    int units;
    std::size_t placed;
  };
  // A 59 x 59 zone holds one cell, a 60 x 60 zone four.
  const Case cases[] = {{{0, 0, 59, 59}, 2, 1}, {{0, 0, 60, 60}, 5, 4}};
  for (const Case& c : cases) {
    encounter().clearUnits();
    encounter().removeTriggerByName("start1");
    // The count has to go back to zero with the units, or the new ones would pass for units
    // already placed.
    encounter().placedUnitCount = 0;
    addZone("start1", c.zone);
    addUnits(1, c.units);
    encounter().putUnitsInZones({"start1"}, {});
    std::size_t moved = 0;
    // A unit that found no cell is still at x 500, so x below 100 marks one that was moved.
    for (const Vec2& p : placesOf(1)) moved += p.x < 100.0f ? 1u : 0u;
    EXPECT_EQ(moved, c.placed) << c.zone.width;
  }
}

TEST_F(ZonePlacementTest, RandomModeGivesEachUnitItsOwnFreeCellAndStopsWhenTheyRunOut) {
  addZone("start1", {0, 0, 90, 60});  // six cells
  addZone("start2", {300, 0, 30, 30});
  addUnits(1, 5);
  addUnits(2, 2);  // one more than side 2 has cells
  encounter().putUnitsInZones({"start1"}, {"start2"});
  std::set<std::pair<float, float>> cells;
  for (const Vec2& p : placesOf(1)) {
    EXPECT_LT(p.x, 90.0f);
    cells.insert({p.x, p.y});
  }
  // The set drops equal places, so five entries mean that no two units share a cell.
  EXPECT_EQ(cells.size(), 5u);
  const std::vector<Vec2> side2 = placesOf(2);
  EXPECT_FLOAT_EQ(side2[0].x, 315.0f);
  EXPECT_FLOAT_EQ(side2[1].x, 500.0f);  // no cell left: it stays
  // A later call places only the units added since.
  const Vec2 first = placesOf(1)[0];
  addUnits(1, 1);
  encounter().putUnitsInZones({"start1"}, {"start2"});
  EXPECT_FLOAT_EQ(placesOf(1)[0].x, first.x);
  EXPECT_FLOAT_EQ(placesOf(1)[0].y, first.y);
  // Index 5 is the sixth unit of team 1, the one just added.
  EXPECT_LT(placesOf(1)[5].x, 90.0f);
}

TEST_F(ZonePlacementTest, PrefixListsComeFromTheScriptAsWords) {
  addZone("alphaZone", {0, 0, 30, 30});
  addZone("bravoZone", {300, 0, 30, 30});
  addUnits(1, 1);
  addUnits(2, 1);
  // The first list holds two words. No zone begins with "nothing", so the unit goes to the zone
  // found by "alpha".
  Con::executef(holder, "putUnitsInZones", "nothing alpha", "bravo");
  EXPECT_FLOAT_EQ(placesOf(1)[0].x, 15.0f);
  EXPECT_FLOAT_EQ(placesOf(2)[0].x, 315.0f);
}

TEST_F(ZonePlacementTest, MirroringReflectsTheMapOnceAndNeedsAGameZone) {
  // There is no game zone yet and so no centre line: the call does nothing and the encounter can
  // still be mirrored later.
  encounter().mirror();
  EXPECT_EQ(encounter().mirrored, 0);
  addZone("gameZone", {100, 0, 400, 400});  // centre line x = 300
  addZone("room1", {120, 10, 30, 30});
  addWall({110, 50, 20, 8});
  encounter().addUnit(150, 60, 1, sniper, "");
  encounter().mirror();
  EXPECT_EQ(encounter().mirrored, 1);
  // A rectangle's new left edge is 2 * 300 - x - width: 600 - 120 - 30 = 450 for the room and 600
  // - 110 - 20 = 470 for the wall. A waypoint has no width, so 150 becomes 450.
  EXPECT_FLOAT_EQ(encounter().getTriggers()[1]->rect.x, 450.0f);
  EXPECT_FLOAT_EQ(encounter().getWalls().getWalls()[0]->getBox().x, 470.0f);
  const Waypoint& start = encounter().getPlayerEntries()[0]->plan->edges[0]->getStartWaypoint();
  EXPECT_FLOAT_EQ(start.x, 450.0f);
  // Units keep their places; a second mirror changes nothing.
  EXPECT_FLOAT_EQ(encounter().getPlayerEntries()[0]->unit->getPosition().x, 150.0f);
  encounter().mirror();
  EXPECT_FLOAT_EQ(encounter().getTriggers()[1]->rect.x, 450.0f);
}

TEST_F(ZonePlacementTest, SpawnZonesTakeWholeAreaGroups) {
  // Both area_1 zones form one group and go to the same team. That group and area_2 lie farthest
  // apart, while area_3 lies between them and is left out, so team 1 gets two zones and team 2
  // gets one.
  addZone("area_1", {0, 0, 50, 50});
  addZone("area_1", {60, 0, 50, 50});
  addZone("area_2", {900, 900, 50, 50});
  addZone("area_3", {400, 400, 50, 50});
  // Opposite: the two groups farthest apart, one for each team.
  Con::executef(holder, "addRandomSpawnZones", "1", "spawn1", "1", "spawn2", "1");
  std::vector<const Trigger*> team1;
  std::vector<const Trigger*> team2;
  for (const Trigger* t : encounter().getTriggers()) {
    if (std::string(t->name) == "spawn1") team1.push_back(t);
    if (std::string(t->name) == "spawn2") team2.push_back(t);
  }
  ASSERT_EQ(team1.size(), 2u);
  ASSERT_EQ(team2.size(), 1u);
  EXPECT_FLOAT_EQ(team2[0]->rect.x, 900.0f);
}

// Far from the origin a 30-unit step no longer moves a float position: the
// zone is still tiled, in as many cells as its extent holds.
TEST_F(ZonePlacementTest, AZoneFarFromTheOriginIsTiledInBoundedTime) {
  // Floats near 1e10 are 1024 apart, so adding 30 to x gives x again, and tiling must count cells
  // instead of stepping a position. The extent holds 20000 / 30 = 666 whole cells in one row.
  addZone("start1", {1.0e10f, 0, 20000, 30});
  addUnits(1, 1);
  encounter().putUnitsInZones({"start1"}, {});
  // Only y is checked, since x is too coarse here to show a cell centre.
  EXPECT_FLOAT_EQ(placesOf(1)[0].y, 15.0f);
  EXPECT_EQ(encounter().placedUnitCount, 1);
}

}  // namespace
