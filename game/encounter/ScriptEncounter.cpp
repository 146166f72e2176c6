#include "game/encounter/ScriptEncounter.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/io/StringStream.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"

CONSOLE_FILE(Con::registerScriptEncounter);

IMPLEMENT_CONSOLE_CLASS(ScriptEncounter, SimObject);

ScriptEncounter::~ScriptEncounter() {
  holdEncounter(nullptr, true);
}

Encounter* ScriptEncounter::getEncounter() const {
  if (m_handedOver.IsSet()) return static_cast<Encounter*>(m_handedOver.GetTarget());
  return m_encounter;
}

void ScriptEncounter::holdEncounter(Encounter* encounter, bool owns) {
  m_handedOver.Reset();
  if (m_encounter && m_ownsEncounter && m_encounter != encounter) delete m_encounter;
  m_encounter = encounter;
  m_ownsEncounter = owns;
  entryZones.clear();
  // What was prepared for the old encounter points into it.
  pather.setWorld(nullptr, false);
  freeHotspots.clear();
  hotspots.clear();
  coverPoints.clear();
  nudgeContents.clear();
}

void ScriptEncounter::forgetTrigger(const Trigger* trigger) {
  std::erase(entryZones, trigger);
  std::erase_if(nudgeContents, [&](const NudgeContents& n) { return n.nudge == trigger; });
  for (NudgeContents& n : nudgeContents) std::erase(n.triggers, trigger);
  // The hotspot keeps its place in the list (scripts hold indices) but is
  // no longer free and has no zone.
  std::erase_if(freeHotspots, [&](const HotspotRecord* h) { return h->zone == trigger; });
  for (const std::unique_ptr<HotspotRecord>& h : hotspots) {
    if (h->zone == trigger) h->zone = nullptr;
  }
}

void ScriptEncounter::newEncounter() {
  holdEncounter(new Encounter, true);
}

void ScriptEncounter::actuallyLoad() {
  Encounter* encounter = getEncounter();
  VorskManager* manager = VorskManager::getInstance();
  if (encounter == nullptr) return;
  if (manager == nullptr) {
    logConsoleRefusal("actuallyLoad", "no match to hand the encounter to");
    return;
  }
  // An encounter this object does not own has an owner already.
  if (!m_ownsEncounter) {
    logConsoleRefusal("actuallyLoad", "the encounter is not this object's to hand over");
    return;
  }
  // The match owns it from now on; this object only looks on.
  m_encounter = nullptr;
  m_ownsEncounter = false;
  entryZones.clear();
  m_handedOver.Set(&encounter->refList());
  manager->useEncounter(encounter);
}

ScriptEncounter* findScriptEncounter(const char* text) {
  ScriptEncounter* found = nullptr;
  return text && Sim::findObject(text, found) ? found : nullptr;
}

namespace {

RectF rectFrom(const char** argv) {
  return {Con::toFloat(argv[0]), Con::toFloat(argv[1]), Con::toFloat(argv[2]),
          Con::toFloat(argv[3])};
}

// The wall test of the placement checks: no wall of the encounter overlaps
// the square of that side centred on the point.
bool noWallAround(const Encounter* encounter, const char** argv, float side) {
  if (!encounter) return false;
  const float x = Con::toFloat(argv[0]);
  const float y = Con::toFloat(argv[1]);
  return !encounter->getWalls().anyWallOverlaps({x - side / 2, y - side / 2, side, side});
}

void addWall(Encounter& encounter, const char** argv, bool onlyIfSpare) {
  const RectF box = rectFrom(argv);
  if (onlyIfSpare && encounter.getWalls().anyWallOverlaps(box)) return;
  auto* wall = new WallBlock(Con::toBool(argv[4]));
  wall->setRect(box);
  encounter.getWalls().addWall(wall);
}

// Loads an encounter file as a side encounter: the live match keeps its
// commands, turn records and zones whatever the file holds.
bool loadSide(Encounter& encounter, const char* function, const char* path) {
  std::string error;
  if (encounter.load(path, false, false, true, &error)) return true;
  logConsoleRefusal(function, error);
  return false;
}

void saveOrLog(const Encounter& encounter, const char* function, const char* path, bool toStore) {
  if (!encounter.saveTo(path, toStore)) {
    logConsoleRefusal(function, std::string(path) + ": cannot be written");
  }
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, newEncounter, void, 2, 2, "()") {
  object->newEncounter();
}

CONSOLE_METHOD(ScriptEncounter, loadEncounter, void, 3, 3, "(path)") {
  object->newEncounter();
  std::string error;
  if (!object->getEncounter()->load(argv[2], false, true, false, &error)) {
    logConsoleRefusal("loadEncounter", error);
    return;
  }
  for (Trigger* trigger : object->getEncounter()->getTriggers()) {
    if (hasPrefixNoCase(trigger->name, "ep")) object->entryZones.push_back(trigger);
  }
}

CONSOLE_METHOD(ScriptEncounter, saveEncounter, void, 3, 3, "(path)") {
  if (object->getEncounter()) saveOrLog(*object->getEncounter(), "saveEncounter", argv[2], false);
}

CONSOLE_METHOD(ScriptEncounter, actuallyLoad, void, 2, 2, "()") {
  object->actuallyLoad();
}

CONSOLE_METHOD(ScriptEncounter, dignify, void, 2, 2, "()") {
  object->holdEncounter(nullptr, false);
}

CONSOLE_METHOD(ScriptEncounter, getEPZCount, std::int32_t, 2, 2, "()") {
  return object->getEncounter() ? static_cast<std::int32_t>(object->entryZones.size()) : 0;
}

CONSOLE_METHOD(ScriptEncounter, getEPZ, const char*, 3, 3, "(index)") {
  const std::int32_t index = Con::toInt(argv[2]);
  if (!object->getEncounter() || index < 0 ||
      index >= static_cast<std::int32_t>(object->entryZones.size())) {
    return "";
  }
  return rectText(object->entryZones[static_cast<std::size_t>(index)]->rect);
}

CONSOLE_METHOD(ScriptEncounter, getTriggerByName, const char*, 3, 3, "(name)") {
  const Trigger* trigger =
      object->getEncounter() ? object->getEncounter()->findTriggerByName(argv[2]) : nullptr;
  return trigger ? rectText(trigger->rect) : "";
}

CONSOLE_METHOD(ScriptEncounter, getFirstTriggerWithPrefix, const char*, 3, 3, "(prefix)") {
  const Trigger* trigger =
      object->getEncounter() ? object->getEncounter()->findTriggerWithPrefix(argv[2]) : nullptr;
  return trigger ? rectText(trigger->rect) : "";
}

CONSOLE_METHOD(ScriptEncounter, removeTriggerByName, void, 3, 3, "(name)") {
  if (object->getEncounter()) object->getEncounter()->removeTriggerByName(argv[2]);
}

CONSOLE_METHOD(ScriptEncounter, addTrigger, void, 7, 8, "(x, y, width, height, name [, team])") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  auto* trigger = new Trigger(StringTable::insert(argv[6]));
  if (!trigger->setRect(rectFrom(argv + 2))) {
    logConsoleRefusal("addTrigger", std::string(argv[6]) + ": the rectangle is malformed");
    delete trigger;
    return;
  }
  trigger->team = argc == 8 ? Con::toInt(argv[7]) : 0;
  trigger->startTime = -11.1f;
  encounter->addTrigger(trigger);
}

CONSOLE_METHOD(ScriptEncounter, addRoom, void, 6, 6, "(x, y, width, height)") {
  const RectF room = rectFrom(argv + 2);
  if (object->getEncounter())
    object->getEncounter()->addRoom(room.x, room.y, room.width, room.height);
}

CONSOLE_METHOD(ScriptEncounter, clearTriggers, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  for (Trigger* trigger : encounter->getTriggers()) {
    object->forgetTrigger(trigger);
    delete trigger;
  }
  encounter->getTriggers().clear();
}

CONSOLE_METHOD(ScriptEncounter, removeSplits, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  if (encounter->ownsSplits) {
    for (Plan* split : encounter->getSplits()) delete split;
  }
  encounter->getSplits().clear();
}

CONSOLE_METHOD(ScriptEncounter, cutout, void, 6, 6, "(x, y, width, height)") {
  const RectF area = rectFrom(argv + 2);
  if (object->getEncounter()) {
    object->getEncounter()->getWalls().cropAndRecentre(area.x, area.y, area.width, area.height);
  }
}

CONSOLE_METHOD(ScriptEncounter, addWall, void, 7, 7, "(x, y, width, height, low)") {
  if (object->getEncounter()) addWall(*object->getEncounter(), argv + 2, false);
}

CONSOLE_METHOD(ScriptEncounter, addWallIfSpare, void, 7, 7, "(x, y, width, height, low)") {
  if (object->getEncounter()) addWall(*object->getEncounter(), argv + 2, true);
}

// The planning test of a point with no world: only the encounter's game zone
// (none when it has no "gameZone") limits it.
CONSOLE_METHOD(ScriptEncounter, checkValidMoveLocation, bool, 4, 4, "(x, y)") {
  const Encounter* encounter = object->getEncounter();
  if (!encounter) return false;
  return WorldState::isPointInPlacementZone(Con::toFloat(argv[2]), Con::toFloat(argv[3]),
                                            encounter->findTriggerByName("gameZone"));
}

CONSOLE_METHOD(ScriptEncounter, checkValidMoveLocationSlow, bool, 4, 4, "(x, y)") {
  return noWallAround(object->getEncounter(), argv + 2, 20.0f);
}

CONSOLE_METHOD(ScriptEncounter, checkValidMoveLocationSlowCareful, bool, 4, 4, "(x, y)") {
  return noWallAround(object->getEncounter(), argv + 2, 26.0f);
}

CONSOLE_METHOD(ScriptEncounter, getEffectiveTriggerArea, float, 3, 3, "(name)") {
  const Encounter* encounter = object->getEncounter();
  const Trigger* trigger = encounter ? encounter->findTriggerByName(argv[2]) : nullptr;
  return trigger ? encounter->getFreeArea(*trigger) : -1.0f;
}

CONSOLE_METHOD(ScriptEncounter, getBidArea, float, 2, 2, "()") {
  return object->getEncounter() ? object->getEncounter()->getBidArea() : -1.0f;
}

CONSOLE_METHOD(ScriptEncounter, removeSpuriousTriggers, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  std::vector<Trigger*>& triggers = encounter->getTriggers();
  for (std::size_t i = triggers.size(); i-- > 0;) {
    Trigger* trigger = triggers[i];
    if (trigger->spawnGroup || trigger->noSpawn || trigger->spawnArea || trigger->hotspot ||
        trigger->blockHole) {
      object->forgetTrigger(trigger);
      triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
      delete trigger;
    }
  }
}

CONSOLE_METHOD(ScriptEncounter, addLight, void, 4, 4, "(a, b)") {}

CONSOLE_METHOD(ScriptEncounter, addUnit, std::int32_t, 8, 8,
               "(x, y, ignored, team, datablock, attributes)") {
  Encounter* encounter = object->getEncounter();
  VorskManager* manager = VorskManager::getInstance();
  PlayerData* data = manager ? manager->findPlayerData(argv[6]) : nullptr;
  if (!encounter || !data) return -1;
  return encounter->addUnit(Con::toFloat(argv[2]), Con::toFloat(argv[3]), Con::toInt(argv[5]), data,
                            argv[7]);
}

CONSOLE_METHOD(ScriptEncounter, getNUnitsForTeam, std::int32_t, 3, 3, "(team)") {
  const Encounter* encounter = object->getEncounter();
  if (!encounter) return 0;
  const std::int32_t team = Con::toInt(argv[2]);
  std::int32_t count = 0;
  for (EncounterPlayerEntry* entry : const_cast<Encounter*>(encounter)->getPlayerEntries()) {
    if (entry->unit->getTeam() == team && entry->unit->alive != 0) ++count;
  }
  return count;
}

CONSOLE_METHOD(ScriptEncounter, makeTeamSideUnits, void, 3, 3, "(team)") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  const std::int32_t team = Con::toInt(argv[2]);
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    // Stored, not applied: it takes effect when the unit is built again.
    if (entry->unit->getTeam() == team)
      entry->unit->attributeString = StringTable::insert("none*0*sideUnit");
  }
}

// (source, destination [, new name]): the copy without units, keeping only
// the game-zone and power triggers, last to first.
CONSOLE_FUNCTION(stripEncounter, void, 3, 4, "(source, destination [, newName])") {
  Encounter encounter;
  if (!loadSide(encounter, "stripEncounter", argv[1])) return;
  encounter.clearUnits();
  std::vector<Trigger*>& triggers = encounter.getTriggers();
  std::vector<Trigger*> kept;
  for (std::size_t i = triggers.size(); i-- > 0;) {
    Trigger* trigger = triggers[i];
    if (hasPrefixNoCase(trigger->name, "gameZone") || hasPrefixNoCase(trigger->name, "power")) {
      kept.push_back(trigger);
    } else {
      delete trigger;
    }
  }
  triggers.swap(kept);
  if (argc == 4) encounter.name = StringTable::insert(argv[3]);
  saveOrLog(encounter, "stripEncounter", argv[2], false);
}

// A byte-for-byte copy into "memory:"; false when the source opens nowhere
// or the copy could not be written whole.
bool copyBytes(const char* source, const char* destination) {
  std::unique_ptr<qvl::Stream_c> stream(Encounter::loadFrom(source));
  if (!stream) return false;
  stream->Seek(0, qvl::Stream_c::kSeekStart);
  qvl::StringStream_c bytes;
  const std::int64_t size = stream->GetSize();
  if (qvl::copyStream(*stream, bytes, size) != size) return false;
  return saveEncounterBytes(destination, bytes.GetData(),
                            static_cast<std::int32_t>(bytes.GetSize()), false);
}

// (source, destination [, new name]): a copy in "memory:", byte for byte
// when no new name is given.
CONSOLE_FUNCTION(copyEncounter, void, 3, 4, "(source, destination [, newName])") {
  if (argc == 3 && copyBytes(argv[1], argv[2])) return;
  Encounter encounter;
  if (!loadSide(encounter, "copyEncounter", argv[1])) return;
  encounter.name = StringTable::insert(argc == 4 ? argv[3] : "");
  saveOrLog(encounter, "copyEncounter", argv[2], false);
}

// (source, destination [, new name]): a copy into the save-game store.
CONSOLE_FUNCTION(copyEncounterForceDisk, void, 3, 4, "(source, destination [, newName])") {
  Encounter encounter;
  if (!loadSide(encounter, "copyEncounterForceDisk", argv[1])) return;
  if (argc == 4) encounter.name = StringTable::insert(argv[3]);
  saveOrLog(encounter, "copyEncounterForceDisk", argv[2], true);
}

// (source, destination [, new name]): the copy for the other side, into the
// save-game store, with an empty turn-record block.
CONSOLE_FUNCTION(reverseEncounter, void, 3, 4, "(source, destination [, newName])") {
  Encounter encounter;
  if (!loadSide(encounter, "reverseEncounter", argv[1])) return;
  // Sides 1 and 2 swap; units of any other side keep theirs.
  for (EncounterPlayerEntry* entry : encounter.getPlayerEntries()) {
    const std::int32_t team = entry->unit->getTeam();
    if (team == 1 || team == 2) entry->unit->setTeam(3 - team);
  }
  if (argc == 4) encounter.name = StringTable::insert(argv[3]);
  VorskManager* manager = VorskManager::getInstance();
  const bool wasEmpty = manager && manager->getTurnRecordsEmpty();
  if (manager) manager->setTurnRecordsEmpty(true);
  saveOrLog(encounter, "reverseEncounter", argv[2], true);
  if (manager) manager->setTurnRecordsEmpty(wasEmpty);
}

// (path [, ignored]): the live match's encounter into the save-game store.
CONSOLE_FUNCTION(saveCurrentEncounter, void, 2, 3, "(path [, ignored])") {
  VorskManager* manager = VorskManager::getInstance();
  if (manager && manager->getEncounter()) {
    saveOrLog(*manager->getEncounter(), "saveCurrentEncounter", argv[1], true);
  }
}

// The free area of the live encounter's bid zones; -1 without a match or
// without an encounter, as the method answers for its own encounter.
CONSOLE_FUNCTION(getBidArea, float, 1, 1, "()") {
  VorskManager* manager = VorskManager::getInstance();
  const Encounter* encounter = manager ? manager->getEncounter() : nullptr;
  return encounter ? encounter->getBidArea() : -1.0f;
}

// The free area of the live encounter's chosen bid zones; -1 without a match.
CONSOLE_FUNCTION(getActivatedArea, float, 1, 1, "()") {
  VorskManager* manager = VorskManager::getInstance();
  if (!manager) return -1.0f;
  const Encounter* encounter = manager->getEncounter();
  float total = 0.0f;
  if (encounter) {
    for (const Trigger* trigger : encounter->getTriggers()) {
      if (trigger->bidActivated) total += encounter->getFreeArea(*trigger);
    }
  }
  return total;
}

// (x1, y1, w1, h1, x2, y2, w2, h2): the two rectangles overlap with positive
// width and height.
CONSOLE_FUNCTION(rectCollide, bool, 9, 9, "(x1, y1, w1, h1, x2, y2, w2, h2)") {
  RectF a = rectFrom(argv + 1);
  const RectF b = rectFrom(argv + 5);
  return rectIntersect(a, b);
}
