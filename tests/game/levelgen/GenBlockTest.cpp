/*
 * Covers the life of a block: loading it from an encounter file, mirroring it in place and
 * stamping it into an encounter. Loading shifts walls and zones so that the block's corner becomes
 * the origin, and stamping adds the target position and renumbers hotspots and areas. The
 * numbering depends on counters kept in the target encounter, so the order of stamps matters. The
 * file tests write encounters to memory paths first and read them back through the loader.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Trigger.h"
#include "game/levelgen/GenBlockFiles.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/WaypointEdge.h"
#include "tests/game/levelgen/LevelGenTestSupport.h"

namespace {

// Returns a heap object that the tests hand to a block or an encounter and do not delete
// themselves.
Trigger* zone(const char* name, const RectF& rect) {
  auto* trigger = new Trigger(name, true);
  trigger->rect = rect;
  return trigger;
}

class GenBlockTest : public LevelGenTest {};

// The first copy keeps its numbers 1 and 2, which moves the base to 3, one past the highest. The
// second copy then gets 3 + 1 = 4 and 3 + 2 = 5, and the base ends at 6. Area zones instead take
// the count of blocks stamped before: 0, then 1.
TEST_F(GenBlockTest, StampingTwiceRenumbersHotspotsAfterTheFirstCopysRooms) {
  GenBlock block;
  block.w = block.h = 100;
  block.addWall(10, 0, 20, 8);
  block.triggers.push_back(zone("hotspot*room*1*0", {0, 0, 50, 50}));
  block.triggers.push_back(zone("hotspot*room*2*0", {50, 0, 50, 50}));
  block.triggers.push_back(zone("area_1", {0, 50, 100, 50}));
  Plan* plan = PlanEditor::newPlanAt(20, 20);
  // The plan carries the number of the second hotspot zone, so both must be renumbered alike (2
  // becomes 5) or the plan would point at another room.
  plan->name = StringTable::insert("hotspot*room*2*1");
  block.plans.push_back(plan);
  Encounter encounter;
  LevelGenerator::stampBlock(block, 0, 0, encounter, true);
  LevelGenerator::stampBlock(block, 200, 0, encounter, true);
  const auto& triggers = encounter.getTriggers();
  ASSERT_EQ(triggers.size(), 6u);
  EXPECT_STREQ(triggers[0]->name, "hotspot*room*1*0");
  EXPECT_STREQ(triggers[1]->name, "hotspot*room*2*0");
  EXPECT_STREQ(triggers[3]->name, "hotspot*room*4*0");
  EXPECT_STREQ(triggers[4]->name, "hotspot*room*5*0");
  EXPECT_EQ(triggers[4]->hotspotNumber, 5);
  EXPECT_EQ(triggers[2]->areaNumber, 0);
  EXPECT_EQ(triggers[5]->areaNumber, 1);
  EXPECT_FLOAT_EQ(triggers[3]->rect.x, 200.0f);
  EXPECT_EQ(encounter.getRooms().size(), 4u);
  ASSERT_EQ(encounter.getSplits().size(), 2u);
  EXPECT_STREQ(encounter.getSplits()[1]->name, "hotspot*room*5*1");
  // Waypoints move with the block: 20 + 200 = 220.
  EXPECT_FLOAT_EQ(encounter.getSplits()[1]->edges[0]->getStartWaypoint().x, 220.0f);
  EXPECT_EQ(encounter.stampedBlockCount, 2);
  EXPECT_EQ(encounter.hotspotIndexBase, 6);

  // A block without hotspots still advances the base by one, from 6 to 7.
  GenBlock plain;
  plain.addWall(0, 0, 8, 8);
  LevelGenerator::stampBlock(plain, 0, 0, encounter, false);
  EXPECT_EQ(encounter.hotspotIndexBase, 7);
  EXPECT_EQ(encounter.getSplits().size(), 2u);
}

// Each mirror is stored directly after its original, so originals have even indices and mirrors
// odd ones. Only x is reflected. The hotspot keeps its number in the mirror, while the mirrored
// area number is 1000 higher.
TEST_F(GenBlockTest, SymmetricStampingAddsMirrorsThatKeepTheBlocksNumbers) {
  manager->symetricalGen = true;
  manager->symPoint = 500;
  GenBlock block;
  block.addWall(10, 5, 20, 8);
  block.triggers.push_back(zone("hotspot*room*1*0", {0, 0, 50, 50}));
  block.triggers.push_back(zone("area_1", {0, 50, 100, 50}));
  Encounter encounter;
  // A count other than zero shows that the area number really comes from it.
  encounter.stampedBlockCount = 3;
  LevelGenerator::stampBlock(block, 100, 0, encounter, false);
  const auto& walls = encounter.getWalls().getWalls();
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_FLOAT_EQ(walls[1]->getBox().x, 870.0f);  // 500 + (500 - 130)
  EXPECT_FLOAT_EQ(walls[1]->getBox().y, 5.0f);
  const auto& triggers = encounter.getTriggers();
  ASSERT_EQ(triggers.size(), 4u);
  EXPECT_STREQ(triggers[1]->name, "hotspot*room*1*0");
  // The zone spans 100 to 150, and its right edge becomes the mirror's left: 500 + (500 - 150) =
  // 850.
  EXPECT_FLOAT_EQ(triggers[1]->rect.x, 850.0f);
  EXPECT_EQ(triggers[2]->areaNumber, 3);
  EXPECT_EQ(triggers[3]->areaNumber, 1003);
}

// Rectangles are mirrored by their far edge and waypoints as points. In x, the wall goes to 100 -
// 10 - 20 = 70, the zone to 100 - 60 - 30 = 10 and the waypoint to 100 - 25 = 75. In y, the wall
// goes to 60 - 4 - 8 = 48. The plan and order pointers are read again after each step, so
// mirroring must change these objects in place.
TEST_F(GenBlockTest, MirroringTwiceRestoresWallsZonesWaypointsAndFlags) {
  GenBlock block;
  block.w = 100;
  block.h = 60;
  block.addWall(10, 4, 20, 8);
  block.triggers.push_back(zone("room1", {60, 10, 30, 20}));
  Plan* plan = PlanEditor::newPlanAt(25, 15);
  auto* stack = new OrderStack;
  stack->push(new MoveAimOrder(30, 40, false));
  plan->edges[0]->stacks.PushBack(stack);
  block.plans.push_back(plan);
  auto* aim = static_cast<MoveAimOrder*>(stack->orders[0]);
  const float aimX = aim->aimX;

  block.mirrorX();
  EXPECT_TRUE(block.mirroredX);
  EXPECT_FLOAT_EQ(block.walls[0]->getBox().x, 70.0f);
  EXPECT_FLOAT_EQ(block.triggers[0]->rect.x, 10.0f);
  EXPECT_FLOAT_EQ(plan->edges[0]->getStartWaypoint().x, 75.0f);
  // The aim is a direction, not a position, so only its sign changes and the block's width plays
  // no part.
  EXPECT_FLOAT_EQ(aim->aimX, -aimX);
  block.mirrorY();
  EXPECT_FLOAT_EQ(block.walls[0]->getBox().y, 48.0f);
  EXPECT_FLOAT_EQ(plan->edges[0]->getStartWaypoint().y, 45.0f);
  block.mirrorX();
  block.mirrorY();
  EXPECT_FALSE(block.mirroredX);
  EXPECT_FALSE(block.mirroredY);
  EXPECT_FLOAT_EQ(block.walls[0]->getBox().x, 10.0f);
  EXPECT_FLOAT_EQ(block.walls[0]->getBox().y, 4.0f);
  EXPECT_FLOAT_EQ(block.triggers[0]->rect.x, 60.0f);
  EXPECT_FLOAT_EQ(plan->edges[0]->getStartWaypoint().x, 25.0f);
  EXPECT_FLOAT_EQ(plan->edges[0]->getStartWaypoint().y, 15.0f);
  EXPECT_FLOAT_EQ(aim->aimX, aimX);
}

// Sends blocks through real saving and loading, so the tests depend on the file contents and not
// on objects left in memory.
class BlockFileTest : public LevelGenTest {
 protected:
  // Saves an encounter of the walls and zones as a block file.
  static void saveBlockFile(const char* path, const std::vector<RectF>& walls,
                            const std::vector<std::pair<const char*, RectF>>& zones) {
    Encounter encounter;
    for (const RectF& r : walls) {
      auto* wall = new WallBlock;
      wall->setRect(r);
      encounter.getWalls().addWall(wall);
    }
    for (const auto& [name, rect] : zones) encounter.addTrigger(zone(name, rect));
    // On failure this leaves only the helper. The calling test goes on and then fails at its load.
    ASSERT_TRUE(encounter.saveTo(path, false));
  }
};

// The block zone's corner (50, 60) becomes the origin: the wall at (60, 70) lands on (10, 10) and
// the hole at x 100 on 50. The block zone and the game zone are dropped, while the other two zones
// stay.
TEST_F(BlockFileTest, ABlockZoneGivesTheExtentAndIsNotPartOfTheBlock) {
  saveBlockFile("memory:levelgen/zoned.enc", {{60, 70, 20, 8}},
                {{"gameZone", {0, 0, 1000, 1000}},
                 {"blockZone", {50, 60, 200, 100}},
                 {"gameZone2", {55, 65, 10, 10}},
                 {"blockHole", {100, 80, 40, 40}}});
  std::string error;
  ASSERT_TRUE(loadGenBlock("memory:levelgen/zoned.enc", generator(), &error)) << error;
  ASSERT_EQ(generator().getBlocks().size(), 1u);
  const GenBlock& block = *generator().getBlocks()[0];
  EXPECT_FLOAT_EQ(block.w, 200.0f);
  EXPECT_FLOAT_EQ(block.h, 100.0f);
  EXPECT_FLOAT_EQ(block.walls[0]->getBox().x, 10.0f);
  EXPECT_FLOAT_EQ(block.walls[0]->getBox().y, 10.0f);
  ASSERT_EQ(block.triggers.size(), 2u);  // only the first game zone goes
  EXPECT_STREQ(block.triggers[0]->name, "gameZone2");
  EXPECT_FLOAT_EQ(block.triggers[1]->rect.x, 50.0f);
  // Read as a side encounter: the match's game zone is not the file's.
  EXPECT_EQ(manager->getGameZone(), nullptr);
  EXPECT_EQ(generator().getSourceEncounters().size(), 1u);
  // The encounter read from the file stays with the generator and is marked as kept.
  EXPECT_EQ(generator().getSourceEncounters()[0]->keptByGenerator, 1);
}

// The walls span 40 to 140 and 30 to 90, so 100 x 60 becomes 102 x 62. The origin is the box's own
// corner, so the extra 2 lies wholly on the right and bottom.
TEST_F(BlockFileTest, WithoutABlockZoneTheWallsBoundingBoxGrowsBy2) {
  saveBlockFile("memory:levelgen/bare.enc", {{40, 30, 100, 8}, {40, 30, 8, 60}}, {});
  ASSERT_TRUE(loadGenBlock("memory:levelgen/bare.enc", generator(), nullptr));
  ASSERT_TRUE(loadGenBlock("memory:levelgen/bare.enc", generator(), nullptr));
  ASSERT_EQ(generator().getBlocks().size(), 2u);
  GenBlock& first = *generator().getBlocks()[0];
  EXPECT_FLOAT_EQ(first.w, 102.0f);
  EXPECT_FLOAT_EQ(first.h, 62.0f);
  EXPECT_FLOAT_EQ(first.walls[1]->getBox().x, 0.0f);
  EXPECT_FLOAT_EQ(first.walls[1]->getBox().y, 0.0f);
  // Mirroring moves this wall to 102 - 8 = 94. If both loads shared walls, the second block would
  // show that too.
  first.mirrorX();  // the second load is a block of its own
  EXPECT_FLOAT_EQ(generator().getBlocks()[1]->walls[1]->getBox().x, 0.0f);
}

// The last file does have a wall, but its block zone has zero width, so it is refused for its
// extent. A failed load must leave neither a block nor a source encounter behind.
TEST_F(BlockFileTest, FilesWithoutWallsOrThatDoNotLoadAddNoBlock) {
  saveBlockFile("memory:levelgen/empty.enc", {}, {{"blockZone", {0, 0, 50, 50}}});
  saveBlockFile("memory:levelgen/flat.enc", {{0, 0, 20, 8}}, {{"blockZone", {0, 0, 0, 50}}});
  ASSERT_TRUE(qvl::MountManager_c::GetInstance() != nullptr);
  std::string error;
  EXPECT_FALSE(loadGenBlock("memory:levelgen/empty.enc", generator(), &error));
  EXPECT_NE(error.find("no walls"), std::string::npos);
  EXPECT_FALSE(loadGenBlock("memory:levelgen/missing.enc", generator(), &error));
  EXPECT_NE(error.find("missing.enc"), std::string::npos);
  EXPECT_FALSE(loadGenBlock("memory:levelgen/flat.enc", generator(), &error));
  EXPECT_TRUE(generator().getBlocks().empty());
  EXPECT_TRUE(generator().getSourceEncounters().empty());
}

// The corners span 100 to 250 by 100 to 200. The wall from 90 to 110 and the zone from 240 to 260
// cross an edge and are left out, while the wall ending at (250, 200) just touches and stays.
TEST_F(BlockFileTest, ASavedSubsectionHoldsWhatLiesWhollyInsideAndLoadsAsABlock) {
  WallSet walls;
  for (const RectF& r :
       std::vector<RectF>{{100, 100, 50, 8}, {90, 100, 20, 8}, {200, 150, 50, 50}}) {
    auto* wall = new WallBlock;
    wall->setRect(r);
    walls.addWall(wall);
  }
  Encounter zones;
  zones.addTrigger(zone("room1", {120, 120, 20, 20}));
  zones.addTrigger(zone("room2", {240, 120, 20, 20}));
  // Corners in either order; a wall on the edge is inside, one across it not.
  ASSERT_TRUE(saveLevelSubsection(250, 200, 100, 100, walls, zones, "memory:levelgen/cut.enc"));
  ASSERT_TRUE(loadGenBlock("memory:levelgen/cut.enc", generator(), nullptr));
  const GenBlock& block = *generator().getBlocks()[0];
  // The size is that of the selection. The bounding box of the walls, grown by 2, would have given
  // a width of 152.
  EXPECT_FLOAT_EQ(block.w, 150.0f);
  EXPECT_FLOAT_EQ(block.h, 100.0f);
  ASSERT_EQ(block.walls.size(), 2u);
  EXPECT_FLOAT_EQ(block.walls[1]->getBox().x, 100.0f);
  ASSERT_EQ(block.triggers.size(), 1u);
  EXPECT_STREQ(block.triggers[0]->name, "room1");
}

}  // namespace
