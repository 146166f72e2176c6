#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

std::vector<std::string> g_recursed;

void recordRecurse(SimObject*, int argc, const char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  g_recursed.push_back(text);
}

class ImportTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    sniper = registerType("Sniper");
    g_recursed.clear();
    Con::addCommand(nullptr, "advCsRecurse", &recordRecurse, "(x, y, w, h)", 5, 5);
    addZone("gameZone", {0, 0, 1000, 1000});
  }
  const Trigger* find(const char* name) { return encounter().findTriggerByName(name); }

  PlayerData* sniper = nullptr;
};

TEST_F(ImportTest, ANudgeZoneThatFitsStaysAndIsDeleted) {
  addZone("nudge_a", {100, 100, 50, 50});
  holder->organiseNudgeZones();
  EXPECT_EQ(find("nudge_a"), nullptr);
}

TEST_F(ImportTest, ANudgeZoneOverAWallMovesWhatItHoldsToTheNearestFreePlace) {
  addZone("nudge_a", {100, 100, 50, 50});
  addZone("room_a", {110, 110, 20, 20});
  addWall({95, 90, 10, 70});  // covers the zone's left edge
  encounter().addUnit(125, 125, 1, sniper, "");
  holder->doAdvancedImportStuff();
  holder->organiseNudgeZones();
  // The first free place is 10 units to the right.
  EXPECT_FLOAT_EQ(find("room_a")->rect.x, 120.0f);
  Player* unit = encounter().getPlayerEntries()[0]->unit;
  EXPECT_FLOAT_EQ(unit->getPosition().x, 135.0f);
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
  const float dx = wall->getBox().x - 110.0f;
  const float dy = wall->getBox().y - 110.0f;
  EXPECT_GE(dx, 0.0f);
  EXPECT_LE(dx, 150.0f);
  ASSERT_EQ(g_recursed.size(), 5u);
  EXPECT_EQ(g_recursed[0], "10 20 30 40");
  // Above the moved area: the frame's top strip down to the area's top.
  char above[64];
  std::snprintf(above, sizeof(above), "50 50 300 %g", 100.0f + dy - 50.0f);
  EXPECT_EQ(g_recursed[1], above);
  for (const WallBlock* w : encounter().getWalls().getWalls()) EXPECT_TRUE(w->isProtected());
}

}  // namespace
