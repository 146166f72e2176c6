/*
 * Holds and edits the contents of one match set-up: units, splits, triggers, rooms, world objects
 * and walls. Triggers are looked up by interned name or by prefix, and single removals go through
 * deleteTrigger, which tells the listener while the pointer is still valid. Adding a unit ties
 * together an entry, a unit and a plan that both refer to, and the teardown has to untangle them
 * so that the plan is freed once. Ids are worked out from the lists on demand, so a unit must be
 * listed before the next one is numbered.
 */
#include "game/encounter/Encounter.h"

#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/encounter/FileMatchData.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldObject.h"
#include "game/orders/Plan.h"

Encounter::Encounter() : name(StringTable::insert("")) {}

Encounter::~Encounter() {
  clear();
}

void Encounter::clear() {
  clearUnits();
  // With ownsSplits at 0 the plans belong to someone else, and their pointers are just dropped
  // from the list.
  if (ownsSplits != 0) {
    for (Plan* split : m_splits) delete split;
  }
  m_splits.clear();
  for (Trigger* trigger : m_triggers) delete trigger;
  m_triggers.clear();
  m_rooms.clear();
  for (WorldObject* object : m_worldObjects) delete object;
  m_worldObjects.clear();
  m_walls.clearAndNotify();
}

// addUnit leaves the entry's plan on the unit's plan stack too. The lookup has to run before the
// unit is deleted; a plan the unit no longer holds is deleted here on its own.
void Encounter::clearUnits() {
  for (EncounterPlayerEntry* entry : m_playerEntries) {
    // A plan the unit holds is deleted with the unit's plan stack.
    if (entry->unit != nullptr && entry->unit->plans.indexOf(entry->plan) >= 0) {
      entry->plan = nullptr;
    }
    delete entry->unit;
    delete entry->plan;
    delete entry;
  }
  m_playerEntries.clear();
}

void Encounter::addTrigger(Trigger* trigger) {
  if (trigger != nullptr) m_triggers.push_back(trigger);
}

void Encounter::removeTriggerByName(const char* triggerName) {
  // Both names are interned, so the loop compares pointers instead of text. Null counts as the
  // empty name.
  const StringTableEntry interned = StringTable::insert(triggerName ? triggerName : "");
  std::vector<Trigger*> kept;
  kept.reserve(m_triggers.size());
  for (Trigger* trigger : m_triggers) {
    if (trigger->name == interned)
      deleteTrigger(trigger);
    else
      kept.push_back(trigger);
  }
  m_triggers.swap(kept);
}

void Encounter::deleteUnactivatedBidZones() {
  // Walking backwards, an erase shifts just the entries already visited. The index runs from size
  // to 1 and is used as i - 1, because an unsigned value cannot drop below zero.
  for (std::size_t i = m_triggers.size(); i > 0; --i) {
    Trigger* trigger = m_triggers[i - 1];
    if (!trigger->bidZone || trigger->bidActivated) continue;
    m_triggers.erase(m_triggers.begin() + static_cast<std::ptrdiff_t>(i - 1));
    deleteTrigger(trigger);
  }
}

void Encounter::deleteTriggerAt(std::size_t index) {
  if (index >= m_triggers.size()) return;
  Trigger* trigger = m_triggers[index];
  // Unlisted first, so a listener that walks the triggers no longer meets this one.
  m_triggers.erase(m_triggers.begin() + static_cast<std::ptrdiff_t>(index));
  deleteTrigger(trigger);
}

void Encounter::deleteTrigger(Trigger* trigger) {
  if (trigger == nullptr) return;
  if (m_triggerDeletionListener) m_triggerDeletionListener(trigger);
  delete trigger;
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

// With prefix A "move1", prefix B "move2" and position 4, "move1_x" becomes "move2_x" with move2
// set and move1 cleared. A name that fits both prefixes counts as A; one that fits neither keeps
// its name and flags.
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
  // Walls that overlap each other are each subtracted in full, so the sum can fall below zero. A
  // 100 x 50 zone with one 20 x 50 overlap gives 5000 - 1000 = 4000.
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

std::int32_t Encounter::addUnit(float x, float y, std::int32_t team, PlayerData* data,
                                const char* attributes) {
  EncounterPlayerEntry* entry = new EncounterPlayerEntry;
  Player* unit = new Player(data, attributes);
  unit->setTeam(team);
  // The previous position takes the unit's old one; the box follows.
  unit->setPosition(x, y);
  // The unit is not in the list yet, so its own initial id has no say in the number it gets.
  unit->setId(getNextFreeId());
  entry->unit = unit;
  entry->plan = PlanEditor::newPlanAt(x, y);
  unit->pushPlan(entry->plan);
  m_playerEntries.push_back(entry);
  return unit->getId();
}

std::int32_t Encounter::getNextFreeId() const {
  // Starting at 0 makes the first id 1 and ignores negative ids. Gaps are not filled: ids 1, 2 and
  // 7 give 8.
  std::int32_t largest = 0;
  for (const EncounterPlayerEntry* entry : m_playerEntries) {
    if (entry->unit != nullptr && entry->unit->getId() > largest) largest = entry->unit->getId();
  }
  for (const WorldObject* object : m_worldObjects) {
    if (object->getId() > largest) largest = object->getId();
  }
  return largest + 1;
}

Player* Encounter::findUnitById(std::int32_t id) const {
  for (const EncounterPlayerEntry* entry : m_playerEntries) {
    if (entry->unit != nullptr && entry->unit->getId() == id) return entry->unit;
  }
  return nullptr;
}
