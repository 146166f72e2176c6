/*
 * Turns encounter files into generator blocks and cuts rectangles of the running match back into
 * such files. Loading reads the file into a temporary encounter, copies its walls and zones,
 * settles the block's extent, takes over the plans and shifts everything to the origin before the
 * generator receives both block and encounter. Saving goes the other way and adds the zone that
 * loading later reads as the extent. The console functions at the end check the match state and
 * the arguments, and log a refusal on failure.
 */
#include "game/encounter/WorldLookups.h"
#include "game/levelgen/GenBlockFiles.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "game/levelgen/GenBlock.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerGenBlockFiles);

bool loadGenBlock(const char* path, LevelGenerator& generator, std::string* error) {
  auto source = std::make_unique<Encounter>();
  std::string reason;
  if (!source->load(path, false, false, true, &reason)) {
    if (error) *error = std::string(path) + ": " + reason;
    return false;
  }
  std::vector<WallBlock*>& sourceWalls = source->getWalls().getWalls();
  if (sourceWalls.empty()) {
    if (error) *error = std::string(path) + ": the file holds no walls";
    return false;
  }

  auto block = std::make_unique<GenBlock>();
  for (const WallBlock* wall : sourceWalls) {
    auto* copy = new WallBlock(*wall);
    copy->cells().clear();
    block->walls.push_back(copy);
  }
  for (const Trigger* trigger : source->getTriggers())
    block->triggers.push_back(new Trigger(*trigger));

  const RectF& first = sourceWalls.front()->getBox();
  float left = first.x;
  float top = first.y;
  float right = first.right();
  float bottom = first.bottom();

  std::vector<Trigger*>& zones = block->triggers;
  // A game zone in the file is dropped so that stamping the block does not copy it into the level.
  auto gameZone = std::find_if(zones.begin(), zones.end(), [](Trigger* t) { return t->gameZone; });
  if (gameZone != zones.end()) {
    delete *gameZone;
    zones.erase(gameZone);
  }
  // Zone names are interned, so comparing the pointers is enough to find the extent zone.
  const StringTableEntry blockZoneName = StringTable::insert("blockZone");
  auto extent = std::find_if(zones.begin(), zones.end(),
                             [&](Trigger* t) { return t->name == blockZoneName; });
  if (extent != zones.end()) {
    // Copied by value, because the zone holding it is deleted a few lines down.
    const RectF box = (*extent)->rect;
    left = box.x;
    top = box.y;
    right = box.right();
    bottom = box.bottom();
    delete *extent;
    zones.erase(extent);
  } else {
    // Without that zone the extent is the union of the wall boxes, with 2 units added on the right
    // and bottom: walls from x = 10 to x = 110 give w = 102.
    for (const WallBlock* wall : block->walls) {
      const RectF& box = wall->getBox();
      left = std::min(left, box.x);
      top = std::min(top, box.y);
      right = std::max(right, box.right());
      bottom = std::max(bottom, box.bottom());
    }
    right += 2.0f;
    bottom += 2.0f;
  }
  // The check below is a negated conjunction so that a NaN side, which fails every comparison, is
  // refused as well. Both unique_ptrs clean up on that return.
  block->w = right - left;
  block->h = bottom - top;
  // A fill nests areas smaller by a block's side each time; a block with no
  // extent would nest without end.
  if (!(block->w >= 1.0f && block->h >= 1.0f && std::isfinite(block->w) &&
        std::isfinite(block->h))) {
    if (error) *error = std::string(path) + ": the block spans less than one unit";
    return false;
  }

  // The plans change owner rather than being copied: clearing the source's list and its ownsSplits
  // flag leaves them to the block. This waits until no refusal can follow, and comes before
  // translateContents, which must move the plans too.
  block->plans = source->getSplits();
  source->getSplits().clear();
  source->ownsSplits = 0;
  block->translateContents(-left, -top);
  source->keptByGenerator = 1;
  generator.addBlock(block.release());
  generator.addSourceEncounter(source.release());
  return true;
}

bool saveLevelSubsection(float x1, float y1, float x2, float y2, const WallSet& walls,
                         const Encounter& zones, const char* path) {
  // The corners may come in any order: (50, 80) and (10, 20) give x = 10, y = 20, width 40 and
  // height 60.
  const RectF area{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
  Encounter cut;
  for (const WallBlock* wall : walls.getWalls()) {
    if (!rectContainsRect(area, wall->getBox())) continue;
    auto* copy = new WallBlock(*wall);
    copy->cells().clear();
    cut.getWalls().addWall(copy);
  }
  for (const Trigger* trigger : zones.getTriggers()) {
    if (rectContainsRect(area, trigger->rect)) cut.addTrigger(new Trigger(*trigger));
  }
  auto* extent = new Trigger("blockZone", true);
  extent->rect = area;
  cut.addTrigger(extent);
  return cut.saveTo(path, true);
}

CONSOLE_FUNCTION(loadGenBlock, void, 2, 2, "loadGenBlock(fileName)") {
  VorskManager* manager = VorskManager::getInstance();
  LevelGenerator* generator = manager ? manager->getLevelGenerator() : nullptr;
  if (generator == nullptr) {
    logConsoleRefusal("loadGenBlock", "no match manager to keep the block");
    return;
  }
  std::string error;
  if (!loadGenBlock(argv[1], *generator, &error)) logConsoleRefusal("loadGenBlock", error);
}

CONSOLE_FUNCTION(saveLevelSubsection, void, 6, 6, "saveLevelSubsection(x1, y1, x2, y2, fileName)") {
  VorskManager* manager = VorskManager::getInstance();
  const WorldState* world = currentMatchWorld();
  if (world == nullptr || world->getWalls() == nullptr || manager->getEncounter() == nullptr) {
    logConsoleRefusal("saveLevelSubsection", "no match to cut from");
    return;
  }
  const float corners[4] = {Con::toFloat(argv[1]), Con::toFloat(argv[2]), Con::toFloat(argv[3]),
                            Con::toFloat(argv[4])};
  // An infinite or NaN corner would give the area a meaningless position or size, so nothing is
  // cut then.
  for (float value : corners) {
    if (!std::isfinite(value)) {
      logConsoleRefusal("saveLevelSubsection", "a corner is not a finite number");
      return;
    }
  }
  if (!saveLevelSubsection(corners[0], corners[1], corners[2], corners[3], *world->getWalls(),
                           *manager->getEncounter(), argv[5])) {
    logConsoleRefusal("saveLevelSubsection", std::string(argv[5]) + ": cannot be written");
  }
}
