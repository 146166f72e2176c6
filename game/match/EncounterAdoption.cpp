// Adopting an encounter: loading an encounter file, building the match's
// world from an encounter (units with copies of their plans, world objects,
// walls, the registered splits) and making it the base world; and the
// console function "loadEncounter".
#include <string>
#include <vector>

#include "engine/core/string/StringFunctions.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/RecordCounters.h"
#include "game/orders/Waypoint.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerEncounterAdoption);

namespace {

// The game information of a match as its info text holds it: fields parted
// by tabs; the two team levels are fields 19 and 20, and fields 2 and 21
// name the host and the player of this side.
constexpr std::size_t kInfoFieldCount = 23;
constexpr std::size_t kHostField = 2;
constexpr std::size_t kTeamLevel1Field = 19;
constexpr std::size_t kTeamLevel2Field = 20;
constexpr std::size_t kPlayerField = 21;

// Target boxes come in groups of five.
constexpr std::int32_t kBoxGroupSize = 5;
// The time of what the level holds before the match starts.
constexpr float kLevelTriggerTime = -11.1f;

std::vector<std::string> splitAtTabs(const char* text) {
  std::vector<std::string> fields(1);
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    if (*c == '\t')
      fields.emplace_back();
    else
      fields.back() += *c;
  }
  return fields;
}

// The trigger of the encounter whose flag the pointer to member names, or null.
Trigger* firstTriggerWith(Encounter& encounter, bool Trigger::*flag) {
  for (Trigger* trigger : encounter.getTriggers()) {
    if (trigger->*flag) return trigger;
  }
  return nullptr;
}

}  // namespace

WorldState* VorskManager::loadEncounterFile(const char* path, bool readCommands,
                                            std::string* error) {
  auto* encounter = new Encounter;
  if (!encounter->load(path, readCommands, true, false, error)) {
    delete encounter;
    return nullptr;
  }
  const std::vector<std::string> fields = splitAtTabs(encounter->name);
  if (fields.size() >= kInfoFieldCount) {
    m_teamLevel1 = Con::toInt(fields[kTeamLevel1Field].c_str());
    m_teamLevel2 = Con::toInt(fields[kTeamLevel2Field].c_str());
    if (fields[kHostField] == fields[kPlayerField]) std::swap(m_teamLevel1, m_teamLevel2);
  } else {
    m_teamLevel1 = 0;
    m_teamLevel2 = 0;
  }
  return buildWorldFromEncounter(encounter);
}

WorldState* VorskManager::buildWorldFromEncounter(Encounter* encounter) {
  clearSpawnPlans();
  auto* world = new WorldState;
  if (encounter == nullptr) return world;
  world->getWalls()->copyFrom(encounter->getWalls());

  m_splits.clear();
  for (Plan* split : encounter->getSplits()) {
    if (split == nullptr || findSplitByName(split->name) != nullptr) continue;
    m_splits.push_back(split);
    Con::executef("addSplitToList", split->name != nullptr ? split->name : "");
  }

  for (const WorldObject* object : encounter->getWorldObjects()) {
    if (WorldObject* clone = cloneWorldObject(object->getType(), *object)) {
      world->getObjects().push_back(clone);
    }
  }

  if (encounter != m_encounter) {
    // The worlds still here let go of the old encounter's zones and of the
    // timed events over its splits before it goes. The snapshots are turns of
    // the old encounter's match: no seek may bring them back.
    for (WorldState* kept : {m_currentWorld, m_baseWorld}) {
      if (kept == nullptr) continue;
      kept->forgetHackedZones();
      kept->timedEvents.clear();
    }
    clearSnapshots();
    if (!m_encounterBorrowed) delete m_encounter;
    m_encounter = encounter;
    m_encounterBorrowed = false;
    watchEncounterTriggers();
  }
  // The zones of the match are the adopted encounter's, whatever encounter
  // made its triggers last.
  m_gameZone = firstTriggerWith(*encounter, &Trigger::gameZone);
  m_targetZone = firstTriggerWith(*encounter, &Trigger::targetZone);
  rebuildScriptTriggerList();

  if (m_gameZone != nullptr) {
    const RectF& zone = m_gameZone->rect;
    world->getWalls()->buildGrid(zone.x, zone.y, zone.width, zone.height, *world);
  }

  PlayerData* civilian = nullptr;
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    const Player* source = entry->unit;
    if (source == nullptr) continue;
    const char* attributes = source->attributeString != nullptr ? source->attributeString : "";
    const bool civilianUnit = qvl::stringCompareNoCase(attributes, "VUD") == 0;
    if (civilianUnit && civilian == nullptr) civilian = findPlayerData("Civilian");
    PlayerData* type = civilianUnit ? civilian : source->getPlayerData();

    auto* unit = new Player(type, attributes);
    unit->copyStateFrom(*source);
    if (civilianUnit) unit->setPlayerData(type);
    // The unit follows a copy of the stored plan, not the entry's own stack.
    unit->plans.releaseAll();
    auto* plan = new Plan;
    if (entry->plan != nullptr) entry->plan->copyInto(*plan);
    plan->ownerUnitId = unit->getId();
    unit->pushPlan(plan);
    if (!plan->edges.IsEmpty()) {
      const Waypoint& start = plan->edges[0]->getStartWaypoint();
      unit->setPosition(start.x, start.y);
    } else {
      const Vec2 at = unit->getPosition();
      unit->setPosition(at.x, at.y);
    }
    // A unit that starts the match standing faces the open space around it.
    const TutorialManager_c* tutorial = getTutorialManager();
    const bool inTutorial = tutorial != nullptr && tutorial->IsInTutorial();
    if (!inTutorial && playbackTime == 0.0f && plan->edges.Count() == 1 &&
        (plan->edges[0]->kind == PlanEdge::kWaypointKind || unit->getTeam() != 1)) {
      unit->faceOpenSpace(*world);
    }
    unit->resetReactionState();
    world->addUnit(unit);
  }
  // New waypoints of the match continue after the serials the encounter
  // brings, whatever this process numbered before.
  continueWaypointSerialsAfter(*encounter);

  // The first box of each group of five can be taken from the start; taking
  // a box unlocks the next one of its group.
  for (const Trigger* trigger : encounter->getTriggers()) {
    if (trigger->targetBox && trigger->boxIndex >= 0 && trigger->boxIndex % kBoxGroupSize == 0)
      world->setBoxUnlockTime(trigger->boxIndex, kLevelTriggerTime);
  }
  return world;
}

void VorskManager::useEncounter(Encounter* encounter) {
  setBaseWorld(buildWorldFromEncounter(encounter), false);
}

namespace {

// (file): the file's encounter becomes the match's, at the start of its
// turn; a file that cannot be read changes nothing.
const char* loadEncounter(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return nullptr;
  }
  std::string error;
  WorldState* world = manager->loadEncounterFile(argv[1], false, &error);
  if (world == nullptr) {
    logConsoleRefusal(argv[0], error);
    return nullptr;
  }
  manager->resetForLoad(true, world);
  return nullptr;
}

const ConsoleRow kAdoptionRows[] = {
    {"loadEncounter", 1, "(file)", &loadEncounter},
};

}  // namespace

CONSOLE_FILE_STEP(adoptionRowsStep, registerConsoleRows(kAdoptionRows));
