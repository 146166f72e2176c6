/*
 * Checks the import steps that shift zones with their contents, pass areas on to a script function
 * and copy blocks between encounters. The fixture registers its own advCsRecurse command, which
 * records its arguments so that tests can compare the rectangles it was given. Zone names choose
 * the treatment, and the zones that steer the import are deleted once they have been used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

// Global because the console command is a plain function without access to the fixture. SetUp
// empties it so that no test sees another's calls.
std::vector<std::string> g_recursed;

void recordRecurse(SimObject*, int argc, const char** argv) {
  std::string text;
  // Starts at 1 because the first argument is the command's own name.
  for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  g_recursed.push_back(text);
}

class ImportTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    sniper = registerType("Sniper");
    g_recursed.clear();
    // The count of 5 is the name plus four numbers.
    Con::addCommand(nullptr, "advCsRecurse", &recordRecurse, "(x, y, w, h)", 5, 5);
    addZone("gameZone", {0, 0, 1000, 1000});
  }
  const Trigger* find(const char* name) { return encounter().findTriggerByName(name); }

  PlayerData* sniper = nullptr;
};

TEST_F(ImportTest, ANudgeZoneThatFitsStaysAndIsDeleted) {
  // Nothing blocks this zone, so there is nothing to move, yet the zone itself must still go.
  addZone("nudge_a", {100, 100, 50, 50});
  holder->organiseNudgeZones();
  EXPECT_EQ(find("nudge_a"), nullptr);
}

TEST_F(ImportTest, ANudgeZoneOverAWallMovesWhatItHoldsToTheNearestFreePlace) {
  addZone("nudge_a", {100, 100, 50, 50});
  addZone("room_a", {110, 110, 20, 20});
  // The wall ends at x 105. Shifted by 10, the zone starts at 110 and is clear of it, and the room
  // and the unit inside take the same shift: 110 becomes 120, and 125 becomes 135.
  addWall({95, 90, 10, 70});  // covers the zone's left edge
  encounter().addUnit(125, 125, 1, sniper, "");
  holder->doAdvancedImportStuff();
  holder->organiseNudgeZones();
  // The first free place is 10 units to the right.
  EXPECT_FLOAT_EQ(find("room_a")->rect.x, 120.0f);
  Player* unit = encounter().getPlayerEntries()[0]->unit;
  EXPECT_FLOAT_EQ(unit->getPosition().x, 135.0f);
  // The plan must start where the unit now stands.
  EXPECT_FLOAT_EQ(encounter().getPlayerEntries()[0]->plan->edges[0]->getStartWaypoint().x, 135.0f);
  EXPECT_EQ(find("nudge_a"), nullptr);
}

TEST_F(ImportTest, BakedAreasMoveInsideTheirWiggleAreaAndFramesAreRecursed) {
  addZone("BAKED_1", {100, 100, 50, 50});
  addZone("WIGGLE_1", {100, 100, 200, 200});
  addZone("RECBAKED_1", {50, 50, 300, 300});
  addZone("BAKED_2", {500, 500, 300, 300});  // larger than its wiggle area: stays
  addZone("WIGGLE_2", {500, 500, 100, 100});
  addZone("RECURSE_3", {10, 20, 30, 40});
  addZone("RECURSE_200", {0, 0, 5, 5});  // a group outside 0..127 is refused
  WallBlock* wall = addWall({110, 110, 10, 10});
  addWall({800, 900, 10, 10});
  holder->doAdvancedImportStuff();
  // Only the zones that are not generator zones remain.
  for (const Trigger* t : encounter().getTriggers()) EXPECT_STREQ(t->name, "gameZone");
  // The wall lies in the baked area and moves with it, so its shift reveals where the area went.
  // An area 50 wide inside one 200 wide can move by at most 150.
  const float dx = wall->getBox().x - 110.0f;
  const float dy = wall->getBox().y - 110.0f;
  EXPECT_GE(dx, 0.0f);
  EXPECT_LE(dx, 150.0f);
  // One call comes from RECURSE_3 and four from the strips around the moved area within its frame.
  // The refused group adds none.
  ASSERT_EQ(g_recursed.size(), 5u);
  EXPECT_EQ(g_recursed[0], "10 20 30 40");
  // Above the moved area: the frame's top strip down to the area's top.
  char above[64];
  // With a shift of 30 in y, for example, the area's top is at 130 and the strip from 50 is 80
  // high.
  std::snprintf(above, sizeof(above), "50 50 300 %g", 100.0f + dy - 50.0f);
  EXPECT_EQ(g_recursed[1], above);
  // Holds for the wall outside the baked areas as well.
  for (const WallBlock* w : encounter().getWalls().getWalls()) EXPECT_TRUE(w->isProtected());
}

}  // namespace

namespace {

TEST_F(ImportTest, ABlockIsCopiedInWithItsZoneCornerAtThePoint) {
  auto* source = new ScriptEncounter;
  // Registered so that the import can find it by the id passed as text.
  ASSERT_TRUE(source->registerObject());
  source->newEncounter();
  Encounter& block = *source->getEncounter();
  auto* zone = new Trigger(StringTable::insert("blockZone"), true);
  zone->setRect({10, 10, 100, 100});
  block.addTrigger(zone);
  auto* wall = new WallBlock(true);
  wall->setRect({20, 30, 40, 8});
  block.getWalls().addWall(wall);
  block.addUnit(50, 60, 2, sniper, "");
  block.getPlayerEntries()[0]->plan->addWaypoint(70, 60, 0.0f, Waypoint::kNormal, false);
  const std::string id = std::to_string(source->getId());
  // The zone's corner 10, 10 goes to 500, 400, so everything moves by 490 and 390. The wall at 20,
  // 30 lands on 510, 420 and the unit at x 50 on 540.
  Con::executef(holder, "importBlockFrom", id.c_str(), "500", "400");
  ASSERT_EQ(encounter().getWalls().getWalls().size(), 1u);
  const WallBlock* copied = encounter().getWalls().getWalls()[0];
  EXPECT_FLOAT_EQ(copied->getBox().x, 510.0f);
  EXPECT_FLOAT_EQ(copied->getBox().y, 420.0f);
  EXPECT_TRUE(copied->isLowWall());
  ASSERT_EQ(encounter().getPlayerEntries().size(), 1u);
  const EncounterPlayerEntry* entry = encounter().getPlayerEntries()[0];
  EXPECT_EQ(entry->unit->getTeam(), 2);
  EXPECT_FLOAT_EQ(entry->unit->getPosition().x, 540.0f);
  ASSERT_EQ(entry->plan->edges.Count(), 3);
  // The added waypoint is the plan's last edge, and 70 plus 490 gives 560, so the whole plan moves
  // and not just its start.
  EXPECT_FLOAT_EQ(entry->plan->edges[2]->getStartWaypoint().x, 560.0f);
  // A source without a block zone, or no encounter object, adds nothing.
  block.removeTriggerByName("blockZone");
  Con::executef(holder, "importBlockFrom", id.c_str(), "0", "0");
  Con::executef(holder, "importBlockFrom", "noSuchObject", "0", "0");
  EXPECT_EQ(encounter().getWalls().getWalls().size(), 1u);
  // The test created and registered this object, so it also deletes it.
  source->deleteObject();
}

}  // namespace
