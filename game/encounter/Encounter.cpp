#include "game/encounter/Encounter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldObject.h"
#include "game/orders/Plan.h"

Encounter::Encounter() : name(StringTable::insert("")) {}

Encounter::~Encounter() {
  if (ownsSplits) {
    for (Plan* split : m_splits) delete split;
  }
  m_splits.clear();
  for (Trigger* trigger : m_triggers) delete trigger;
  m_triggers.clear();
  m_rooms.clear();
  for (WorldObject* object : m_worldObjects) delete object;
  m_worldObjects.clear();
}

void Encounter::addTrigger(Trigger* trigger) {
  if (trigger != nullptr) m_triggers.push_back(trigger);
}

void Encounter::removeTriggerByName(const char* triggerName) {
  const StringTableEntry interned = StringTable::insert(triggerName ? triggerName : "");
  std::vector<Trigger*> kept;
  kept.reserve(m_triggers.size());
  for (Trigger* trigger : m_triggers) {
    if (trigger->name == interned)
      delete trigger;
    else
      kept.push_back(trigger);
  }
  m_triggers.swap(kept);
}

Trigger* Encounter::findTriggerWithPrefix(const char* text) const {
  const StringTableEntry prefix = StringTable::insert(text ? text : "");
  for (Trigger* trigger : m_triggers) {
    if (hasPrefixNoCase(trigger->name, prefix)) return trigger;
  }
  return nullptr;
}

Trigger* Encounter::findTriggerByName(const char* triggerName, int* index) const {
  const StringTableEntry interned = StringTable::insert(triggerName ? triggerName : "");
  for (std::size_t i = 0; i < m_triggers.size(); ++i) {
    if (m_triggers[i]->name == interned) {
      if (index) *index = static_cast<int>(i);
      return m_triggers[i];
    }
  }
  if (index) *index = static_cast<int>(m_triggers.size());
  return nullptr;
}

void Encounter::reverseMoveTriggers(const char* prefixA, const char* prefixB, int position) {
  constexpr int kMaxName = 51;
  for (Trigger* trigger : m_triggers) {
    const bool isA = hasPrefixNoCase(trigger->name, prefixA);
    const bool isB = !isA && hasPrefixNoCase(trigger->name, prefixB);
    if (!isA && !isB) continue;
    std::string text(trigger->name);
    if (text.size() > kMaxName) text.resize(kMaxName);
    // Only a position inside the name is rewritten.
    if (position >= 0 && static_cast<std::size_t>(position) < text.size())
      text[static_cast<std::size_t>(position)] = isA ? '2' : '1';
    trigger->name = StringTable::insert(text);
    trigger->move1 = isB;
    trigger->move2 = isA;
  }
}

float Encounter::getFreeArea(const Trigger& zone) const {
  float area = zone.rect.width * zone.rect.height;
  for (const WallBlock* wall : m_walls.getWalls()) {
    RectF overlap = wall->getBox();
    if (rectIntersect(overlap, zone.rect)) area -= overlap.width * overlap.height;
  }
  return std::max(area, 0.0f);
}

float Encounter::getBidArea() const {
  float total = 0.0f;
  for (const Trigger* trigger : m_triggers) {
    if (trigger->bidZone) total += getFreeArea(*trigger);
  }
  return total;
}

void Encounter::addRoom(float x, float y, float width, float height) {
  m_rooms.push_back({x, y, width, height});
}
