// Editing the match's world from the editor and the scripts: deleting a
// world object, the wall blocks of terrain editing, and the triggers found
// or deleted at a point. Every wall edit rebuilds the wall grid and forgets
// the remembered sight lines, so that casts and sight never read walls that
// are gone or miss walls that are new.
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/MatchPresentation.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/units/LineOfSightCache.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerMatchEditing);

void VorskManager::deleteWorldObjectAt(std::int32_t index) {
  // The seek to the beginning may replace the world, so the index names the
  // object only in the world before it: the object is found again by its
  // type and id. One made after the beginning is not there to delete.
  const WorldObject* picked = nullptr;
  if (m_currentWorld != nullptr && index >= 0 &&
      static_cast<std::size_t>(index) < m_currentWorld->getObjects().size())
    picked = m_currentWorld->getObjects()[static_cast<std::size_t>(index)];
  const std::int32_t type = picked != nullptr ? picked->getType() : -1;
  const std::int32_t id = picked != nullptr ? picked->getId() : -1;
  goToTime(0.0f);
  if (m_currentWorld == nullptr || picked == nullptr) return;
  std::vector<WorldObject*>& objects = m_currentWorld->getObjects();
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if ((*it)->getType() != type || (*it)->getId() != id) continue;
    queueDelete(*it);
    objects.erase(it);
    storeCurrentAsBase();
    return;
  }
}

void VorskManager::onTerrainEdited() {
  if (m_currentWorld == nullptr) return;
  WallSet* walls = m_currentWorld->getWalls();
  bool selectedKept = false;
  for (const WallBlock* wall : walls->getWalls()) selectedKept = selectedKept || wall == m_selectedBlock;
  if (!selectedKept) m_selectedBlock = nullptr;
  if (m_gameZone != nullptr) {
    const RectF& r = m_gameZone->rect;
    walls->buildGrid(r.x, r.y, r.width, r.height, *m_currentWorld);
  } else {
    walls->dropGrid();
  }
  LineOfSightCache::instance().clear();
}

namespace {

// The walls of the current world while terrain is being edited, else null
// (logged).
WallSet* editedWalls(const char* function) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || manager->getCurrentWorld() == nullptr) {
    logConsoleRefusal(function, "no match world");
    return nullptr;
  }
  if (!manager->isEditingTerrain()) {
    logConsoleRefusal(function, "terrain is not being edited");
    return nullptr;
  }
  return manager->getCurrentWorld()->getWalls();
}

bool readRect(const char** argv, RectF& r) {
  return readFloatArgument(argv[0], argv[1], r.x) && readFloatArgument(argv[0], argv[2], r.y) &&
         readFloatArgument(argv[0], argv[3], r.width) &&
         readFloatArgument(argv[0], argv[4], r.height);
}

WallBlock* newWall(const RectF& r, bool low) {
  auto* wall = new WallBlock(low);
  wall->setRect(r);
  return wall;
}

const char* setEditingTerrain(int, const char** argv) {
  if (VorskManager* manager = VorskManager::getInstance())
    manager->setEditingTerrain(Con::toBool(argv[1]));
  return "";
}

const char* clearTerrain(int, const char** argv) {
  if (WallSet* walls = editedWalls(argv[0])) {
    walls->clearAndNotify();
    VorskManager::getInstance()->onTerrainEdited();
  }
  return "";
}

// (left, top, width, height, lowWall)
const char* addTerrain(int, const char** argv) {
  WallSet* walls = editedWalls(argv[0]);
  RectF r;
  if (walls == nullptr || !readRect(argv, r)) return "";
  walls->addWall(newWall(r, Con::toBool(argv[5])));
  VorskManager::getInstance()->onTerrainEdited();
  return "";
}

// (screen x, screen y): every block but the first whose box holds the point.
const char* deleteTerrainHere(int, const char** argv) {
  WallSet* walls = editedWalls(argv[0]);
  float sx = 0.0f;
  float sy = 0.0f;
  if (walls == nullptr || !readFloatArgument(argv[0], argv[1], sx) ||
      !readFloatArgument(argv[0], argv[2], sy))
    return "";
  const Vec2 at = MatchPresentation::groundPointUnder(sx, sy);
  for (std::size_t i = walls->getWalls().size(); i > 1; --i) {
    if (walls->getWalls()[i - 1]->getBox().containsStrictly(at.x, at.y)) walls->deleteWallAt(i - 1);
  }
  VorskManager::getInstance()->onTerrainEdited();
  return "";
}

// (left, top, width, height): a full wall, selected.
const char* createNewBlock(int, const char** argv) {
  WallSet* walls = editedWalls(argv[0]);
  RectF r;
  if (walls == nullptr || !readRect(argv, r)) return "";
  WallBlock* wall = newWall(r, false);
  walls->addWall(wall);
  VorskManager* manager = VorskManager::getInstance();
  manager->setSelectedBlock(wall);
  manager->onTerrainEdited();
  return "";
}

const char* deleteSelectedBlock(int, const char** argv) {
  WallSet* walls = editedWalls(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  if (walls == nullptr || manager->getSelectedBlock() == nullptr) return "";
  std::vector<WallBlock*>& all = walls->getWalls();
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (all[i] != manager->getSelectedBlock()) continue;
    walls->deleteWallAt(i);
    manager->setSelectedBlock(nullptr);
    manager->onTerrainEdited();
    break;
  }
  return "";
}

// --- Triggers at a point -------------------------------------------------------

// (x, y, ownOnly): the name of the one trigger holding the point, "many
// trigs" or "no trigs".
const char* getTriggerHere(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  const Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  float x = 0.0f;
  float y = 0.0f;
  if (encounter == nullptr || !readFloatArgument(argv[0], argv[1], x) ||
      !readFloatArgument(argv[0], argv[2], y))
    return "no trigs";
  const bool ownOnly = Con::toBool(argv[3]);
  const Trigger* found = nullptr;
  int count = 0;
  for (const Trigger* zone : encounter->getTriggers()) {
    if (!zone->rect.containsStrictly(x, y)) continue;
    if (ownOnly && zone->team != manager->activeTeam) continue;
    found = zone;
    ++count;
  }
  if (count == 0) return "no trigs";
  if (count > 1) return "many trigs";
  return found->name != nullptr ? found->name : "";
}

// (x, y): the active side's trigger whose corner is nearest the point, only
// in the turn it was drawn in.
const char* deleteTriggerHere(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  float x = 0.0f;
  float y = 0.0f;
  if (encounter == nullptr || !readFloatArgument(argv[0], argv[1], x) ||
      !readFloatArgument(argv[0], argv[2], y))
    return "";
  std::vector<Trigger*>& triggers = encounter->getTriggers();
  std::size_t picked = triggers.size();
  float pickedSq = 100000.0f;
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    const Trigger* zone = triggers[i];
    if (!zone->rect.containsStrictly(x, y)) continue;
    const float dx = zone->rect.x - x;
    const float dy = zone->rect.y - y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < pickedSq) {
      picked = i;
      pickedSq = d;
    }
  }
  if (picked < triggers.size() && triggers[picked]->team == manager->activeTeam) {
    if (triggers[picked]->startTime == manager->turnStartTime) {
      encounter->deleteTriggerAt(picked);
    } else {
      Con::executef("MessageBoxOK", "Cannot delete trigger",
                    "You cannot delete a trigger you created in a previous turn");
    }
  }
  manager->rebuildScriptTriggerList();
  return "";
}

const ConsoleRow kMatchEditingRows[] = {
    {"setEditingTerrain", 1, "(flag)", &setEditingTerrain},
    {"clearTerrain", 0, "()", &clearTerrain},
    {"addTerrain", 5, "(left, top, width, height, lowWall [, unread])", &addTerrain, 1},
    {"deleteTerrainHere", 2, "(screenX, screenY)", &deleteTerrainHere},
    {"createNewBlock", 4, "(left, top, width, height)", &createNewBlock},
    {"deleteSelectedBlock", 0, "()", &deleteSelectedBlock},
    {"getTriggerHere", 3, "(x, y, ownOnly)", &getTriggerHere},
    {"deleteTriggerHere", 2, "(x, y)", &deleteTriggerHere},
};

}  // namespace

CONSOLE_FILE_STEP(matchEditingRowsStep, registerConsoleRows(kMatchEditingRows));
