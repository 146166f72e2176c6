/*
 * Answers id lookups for callers that hold no world, by asking the match manager for its current
 * world on each call and scanning that world's lists. The unit lookups build on one another, from
 * world to index to element, and a step that finds nothing passes -1 or null up. No result is
 * cached, so an index is good only while the unit list stays unchanged.
 */
#include "game/encounter/WorldLookups.h"

#include <string>

#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

WorldState* currentMatchWorld() {
  VorskManager* manager = VorskManager::getInstance();
  return manager ? manager->getCurrentWorld() : nullptr;
}

std::int32_t indexOfObjectId(std::int32_t id, const std::vector<WorldObject*>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->getId() == id) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t indexOfUnitInCurrentWorld(std::int32_t id) {
  WorldState* world = currentMatchWorld();
  return world ? indexOfObjectId(id, world->getUnits()) : -1;
}

WorldObject* findUnitInCurrentWorld(std::int32_t id) {
  // 0 is the id an object has until its creator assigns one, so a search for it could otherwise
  // return a unit that has no id yet.
  if (id == 0) return nullptr;
  const std::int32_t index = indexOfUnitInCurrentWorld(id);
  return index < 0 ? nullptr : currentMatchWorld()->getUnits()[static_cast<std::size_t>(index)];
}

WorldObject* findWorldObjectInCurrentWorld(std::int32_t id) {
  const WorldState* world = currentMatchWorld();
  return world != nullptr ? world->findObjectById(id) : nullptr;
}

StringTableEntry replaceCharAndIntern(const char* text, const char* replacement, int position) {
  std::string copy(text ? text : "");
  // The cut comes before the position test, so in a longer text position 50 is the last that can
  // be replaced, and 51 changes nothing.
  if (copy.size() > 51) copy.resize(51);
  if (position >= 0 && static_cast<std::size_t>(position) < copy.size() && replacement &&
      *replacement)
    copy[static_cast<std::size_t>(position)] = *replacement;
  return StringTable::insert(copy);
}
