// The generation stage of a script-held encounter: the pather over its walls,
// the hotspot records with their splits, and the scripts' hotspot queries.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/orders/Plan.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

// Turns the held encounter's triggers and splits into hotspot records that scripts address by
// index. preGenStage has to run first: it fills hotspots, which owns the records, and
// freeHotspots, which only points at them. The finders choose from the free list and can take a
// hotspot off it, yet answer with its place in hotspots, so an index stays good until the next
// preGenStage. The other queries go through hotspotAt and answer an index it refuses with empty
// text or 0.
CONSOLE_FILE(Con::registerScriptEncounterHotspots);

// The strings are interned, so comparing pointers is enough. A phase other than the four gives
// null, which preGenStage relies on to pass over splits of an unknown phase.
std::vector<Plan*>* HotspotRecord::phaseList(const char* phase) {
  const StringTableEntry interned = StringTable::insert(phase != nullptr ? phase : "");
  if (interned == StringTable::insert("ACTIVITY")) return &activity;
  if (interned == StringTable::insert("DEPLOY")) return &deploy;
  if (interned == StringTable::insert("ATTACK")) return &attack;
  if (interned == StringTable::insert("TERMINAL")) return &terminal;
  return nullptr;
}

namespace {

// Field n of a split name between '*' separators; empty when missing.
std::string starField(const char* name, int n) {
  std::string text = name != nullptr ? name : "";
  std::size_t begin = 0;
  // Each round moves begin just past the next star. In "a*DEPLOY*12" field 1 runs from 2 up to the
  // star at 8, giving "DEPLOY"; field 2 runs from 9 to the end, giving "12"; field 3 finds no star
  // and is empty.
  for (int i = 0; i < n; ++i) {
    begin = text.find('*', begin);
    if (begin == std::string::npos) return {};
    ++begin;
  }
  const std::size_t end = text.find('*', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

void ScriptEncounter::preGenStage() {
  Encounter* encounter = getEncounter();
  if (encounter == nullptr) return;
  auto* world = new WorldState;
  borrowWalls(*world, encounter->getWalls());
  pather.setWorld(world, true);
  pather.zone = encounter->findTriggerByName("gameZone");
  // The graph links every pair of corner nodes: the grid keeps each test
  // to the walls near the segment.
  if (pather.zone != nullptr) {
    const RectF& z = pather.zone->rect;
    encounter->getWalls().buildGrid(z.x, z.y, z.width, z.height, *world);
  }
  pather.buildNodes();

  // The free list points into hotspots, so both are emptied together. A second run ends the old
  // records and makes every hotspot free again.
  freeHotspots.clear();
  hotspots.clear();
  for (Trigger* trigger : encounter->getTriggers()) {
    if (!trigger->hotspot) continue;
    HotspotRecord* record = nullptr;
    for (const std::unique_ptr<HotspotRecord>& h : hotspots) {
      if (h->number == trigger->hotspotNumber) record = h.get();
    }
    // Triggers that share a number make one record: the first becomes its zone, and each adds its
    // rectangle, so three rooms give one zone and three rects.
    if (record == nullptr) {
      hotspots.push_back(std::make_unique<HotspotRecord>());
      record = hotspots.back().get();
      record->number = trigger->hotspotNumber;
      record->zone = trigger;
    }
    record->rects.push_back(trigger->rect);
  }
  for (Plan* split : encounter->getSplits()) {
    if (split->edges.Count() % 2 == 0) continue;
    const std::string numberText = starField(split->name, 2);
    if (numberText.empty()) continue;
    const std::int32_t number = Con::toInt(numberText.c_str());
    // A split whose number belongs to no trigger ends up in no list. Numbers are unique among the
    // records, so the first match ends the search.
    for (const std::unique_ptr<HotspotRecord>& h : hotspots) {
      if (h->number != number) continue;
      if (std::vector<Plan*>* list = h->phaseList(starField(split->name, 1).c_str()))
        list->push_back(split);
      break;
    }
  }
  for (const std::unique_ptr<HotspotRecord>& h : hotspots) freeHotspots.push_back(h.get());
}

HotspotRecord* ScriptEncounter::hotspotAt(std::int32_t index, const char* function) const {
  // The records point into the encounter: once it is gone, so are they.
  if (getEncounter() == nullptr) return nullptr;
  if (index < 0 || index >= static_cast<std::int32_t>(hotspots.size())) {
    logConsoleRefusal(function, std::to_string(index) + ": no hotspot of that index");
    return nullptr;
  }
  return hotspots[static_cast<std::size_t>(index)].get();
}

std::vector<HotspotRecord*> ScriptEncounter::freeHotspotsIn(const char* zoneName) const {
  if (getEncounter() == nullptr) return {};
  const Trigger* zone = getEncounter()->findTriggerByName(zoneName);
  if (zone == nullptr) return freeHotspots;
  std::vector<HotspotRecord*> inside;
  for (HotspotRecord* h : freeHotspots) {
    // Only the record's first trigger is tested, and it must lie wholly inside; the other rects
    // may reach out of the zone.
    if (h->zone != nullptr && rectContainsRect(zone->rect, h->zone->rect)) inside.push_back(h);
  }
  return inside;
}

std::int32_t ScriptEncounter::indexOf(const HotspotRecord* record) const {
  for (std::size_t i = 0; i < hotspots.size(); ++i) {
    if (hotspots[i].get() == record) return static_cast<std::int32_t>(i);
  }
  return -1;
}

CONSOLE_METHOD(ScriptEncounter, preGenStage, void, 2, 2, "()") {
  object->preGenStage();
}

CONSOLE_METHOD(ScriptEncounter, findRandomHotspot, std::int32_t, 4, 4, "(zoneName, take)") {
  const std::vector<HotspotRecord*> candidates = object->freeHotspotsIn(argv[2]);
  if (candidates.empty()) return -1;
  // The unsigned modulo keeps the place in range: a draw of 17 over 5 candidates picks place 2.
  // Taking removes only the free list's pointer; the record lives on in hotspots, where indexOf
  // finds it.
  HotspotRecord* chosen =
      candidates[static_cast<std::size_t>(Sim::gameRandom().next()) % candidates.size()];
  if (Con::toBool(argv[3])) std::erase(object->freeHotspots, chosen);
  return object->indexOf(chosen);
}

CONSOLE_METHOD(ScriptEncounter, findAllHotspotsIn, const char*, 4, 4, "(zoneName, take)") {
  constexpr std::size_t kLimit = 63;
  std::string text;
  for (HotspotRecord* h : object->freeHotspotsIn(argv[2])) {
    // The separating space counts towards the limit. Hotspots 0 to 9 fill 19 characters and later
    // ones take 3 each, so 0 to 23 reach 61, and 24 would make 64 and ends the list.
    const std::string entry = (text.empty() ? "" : " ") + std::to_string(object->indexOf(h));
    if (text.size() + entry.size() > kLimit) break;
    text += entry;
    // Only the hotspots the text names are taken.
    if (Con::toBool(argv[3])) std::erase(object->freeHotspots, h);
  }
  return Con::copyToReturnBuffer(text.c_str());
}

CONSOLE_METHOD(ScriptEncounter, findHotspotCenter, const char*, 3, 3, "(index)") {
  const HotspotRecord* h = object->hotspotAt(Con::toInt(argv[2]), "findHotspotCenter");
  if (h == nullptr || h->zone == nullptr) return "";
  const RectF& r = h->zone->rect;
  return pointText(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
}

CONSOLE_METHOD(ScriptEncounter, findRoomZoneName, const char*, 3, 3, "(index)") {
  const HotspotRecord* h = object->hotspotAt(Con::toInt(argv[2]), "findRoomZoneName");
  return h != nullptr && h->zone != nullptr ? h->zone->name : "";
}

CONSOLE_METHOD(ScriptEncounter, getRoomBounds, const char*, 3, 3, "(index)") {
  const std::int32_t index = Con::toInt(argv[2]);
  // A negative index, such as findRandomHotspot's -1 for no candidate, is answered without
  // hotspotAt's log line.
  if (index < 0) return "";
  const HotspotRecord* h = object->hotspotAt(index, "getRoomBounds");
  if (h == nullptr || h->rects.empty()) return "";
  // The union of the rooms' rectangles: a left or top edge that moves out
  // keeps the far edges where they were.
  float left = h->rects[0].x;
  float top = h->rects[0].y;
  float right = h->rects[0].right();
  float bottom = h->rects[0].bottom();
  for (const RectF& r : h->rects) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  }
  // Rooms {0, 0, 10, 10} and {-5, 2, 8, 20} give left -5, top 0, right 10 and bottom 22, hence
  // {-5, 0, 15, 22}.
  const RectF b{left, top, right - left, bottom - top};
  return rectText(b);
}

namespace {

std::int32_t splitCount(ScriptEncounter& owner, const char* indexText, const char* phase,
                        const char* function) {
  HotspotRecord* h = owner.hotspotAt(Con::toInt(indexText), function);
  // phaseList has a list for just four names, and the callers below each pass one of them. A
  // refused index counts as 0, like a hotspot without splits.
  return h != nullptr ? static_cast<std::int32_t>(h->phaseList(phase)->size()) : 0;
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, getNActivitySplits, std::int32_t, 3, 3, "(index)") {
  return splitCount(*object, argv[2], "ACTIVITY", "getNActivitySplits");
}

CONSOLE_METHOD(ScriptEncounter, getNDeploySplits, std::int32_t, 3, 3, "(index)") {
  return splitCount(*object, argv[2], "DEPLOY", "getNDeploySplits");
}

CONSOLE_METHOD(ScriptEncounter, getNAttackSplits, std::int32_t, 3, 3, "(index)") {
  return splitCount(*object, argv[2], "ATTACK", "getNAttackSplits");
}

CONSOLE_METHOD(ScriptEncounter, getNTerminalSplits, std::int32_t, 3, 3, "(index)") {
  return splitCount(*object, argv[2], "TERMINAL", "getNTerminalSplits");
}
