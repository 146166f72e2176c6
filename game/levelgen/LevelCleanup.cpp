/*
 * Edits an encounter's walls in place after generation, either deleting those under marked zones
 * or closing small gaps at joints; each pass is also a ScriptEncounter method that does nothing
 * without an encounter.
 */
#include "game/levelgen/LevelCleanup.h"

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerLevelCleanup);

void doDelWallsHere(Encounter& encounter) {
  std::vector<Trigger*>& triggers = encounter.getTriggers();
  WallSet& walls = encounter.getWalls();
  // Both loops run backwards, so erasing an entry leaves the indices still to be visited valid.
  for (std::size_t i = triggers.size(); i-- > 0;) {
    Trigger* zone = triggers[i];
    if (!zone->delWallsHere) continue;
    for (std::size_t k = walls.getWalls().size(); k-- > 0;) {
      const WallBlock* wall = walls.getWalls()[k];
      // A copy, because rectIntersect clips its first argument.
      RectF overlap = wall->getBox();
      if (!wall->isProtected() && rectIntersect(overlap, zone->rect)) walls.deleteWallAt(k);
    }
    triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
    delete zone;
  }
}

void wallTouchingCleanup(Encounter& encounter) {
  const WallSet& walls = encounter.getWalls();
  for (WallBlock* wall : walls.getWalls()) {
    if (wall->isLowWall()) continue;
    RectF box = wall->getBox();
    auto touches = [&](const RectF& strip) {
      return walls.anyWallOverlapsExcept(strip, wall, true);
    };
    if (box.height < box.width) {
      // A wall at x = 100, width 50, tests 98 to 99 on its left and 151 to 152 on its right; with
      // both ends touching it becomes x = 98, width 54.
      if (touches({box.x - 2.0f, box.y, 1.0f, box.height})) {
        box.x -= 2.0f;
        box.width += 2.0f;
      }
      if (touches({box.x + box.width + 1.0f, box.y, 1.0f, box.height})) box.width += 2.0f;
    } else {
      if (touches({box.x, box.y - 2.0f, box.width, 1.0f})) {
        box.y -= 2.0f;
        box.height += 2.0f;
      }
      if (touches({box.x, box.y + box.height + 1.0f, box.width, 1.0f})) box.height += 2.0f;
    }
    // Written back at once, so walls later in the list are tested against the stretched box.
    wall->setRect(box);
  }
}

CONSOLE_METHOD(ScriptEncounter, doDelWallsHere, void, 2, 2, "()") {
  if (object->getEncounter()) {
    // Runs first because the predicate reads the zones, and the call after it deletes the flagged
    // ones.
    std::erase_if(object->entryZones, [](const Trigger* zone) { return zone->delWallsHere; });
    doDelWallsHere(*object->getEncounter());
  }
}

CONSOLE_METHOD(ScriptEncounter, wallTouchingCleanup, void, 2, 2, "()") {
  if (object->getEncounter()) wallTouchingCleanup(*object->getEncounter());
}
