// The match manager's console functions that the other parts need from the
// start: the simple state queries and the generated-level settings. Later
// work adds its rows to this table.
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"

CONSOLE_FILE(Con::registerMatchConsoleFunctions);

namespace {

VorskManager* manager() {
  return VorskManager::getInstance();
}

const char* isReplay(int, const char**) {
  return Con::getBoolArg(manager() && manager()->playingReplay);
}

const char* canAutosave(int, const char**) {
  VorskManager* m = manager();
  return Con::getBoolArg(m && m->playbackTime == 0.0f && !m->playing);
}

const char* isJorixPlaying(int, const char**) {
  return Con::getBoolArg(manager() && manager()->playing);
}

// The kind of match: 0 skirmish, 1 campaign mission, 2 tutorial, 3 online.
const char* getMatchType(int, const char**) {
  return Con::getIntArg(manager() ? manager()->getMatchType() : 0);
}

// (type): set by whoever starts a match, before it starts.
const char* setMatchType(int, const char** argv) {
  const std::int32_t type = Con::toInt(argv[1]);
  if (type < 0 || type > 3) {
    logConsoleRefusal(argv[0], std::string("no such match type: ") + argv[1]);
    return "";
  }
  if (VorskManager* m = manager()) m->setMatchType(type);
  return "";
}

const char* isEditingTerrain(int, const char**) {
  return Con::getBoolArg(manager() && manager()->isEditingTerrain());
}

// (width, height, seed, roomBias): a new registered MatchSettings holding the
// level's size and seed, with rooms 7 x roomBias + 30 and deterioration
// 70 - 7 x roomBias; the same level values go into the match's settings.
const char* storeRandomSkirmishMapSettings(int, const char** argv) {
  const std::int32_t width = Con::toInt(argv[1]);
  const std::int32_t height = Con::toInt(argv[2]);
  const std::int32_t seed = Con::toInt(argv[3]);
  const std::int32_t roomBias = Con::toInt(argv[4]);
  if (width <= 0 || height <= 0) {
    logConsoleRefusal(argv[0],
                      std::string("level size must be positive: ") + argv[1] + " x " + argv[2]);
    return "";
  }
  auto* settings = new MatchSettings;
  LevelGenSettings& level = settings->levelGen;
  level.levelWidth = width;
  level.levelHeight = height;
  level.randomSeed = seed;
  level.numberOfRoomsPercentage = 7 * roomBias + 30;
  level.deteriorationPercentage = 70 - 7 * roomBias;
  if (!settings->registerObject()) {
    delete settings;
    logConsoleRefusal(argv[0], "the settings object could not be registered");
    return "";
  }
  // Owned by the simulation like every object a script makes.
  if (SimGroup* root = Sim::getRootGroup()) root->addObject(settings);
  if (VorskManager* m = manager(); m && m->getMatchSettings()) {
    LevelGenSettings& current = m->getMatchSettings()->levelGen;
    current.levelWidth = width;
    current.levelHeight = height;
    current.randomSeed = seed;
    current.numberOfRoomsPercentage = level.numberOfRoomsPercentage;
    current.deteriorationPercentage = level.deteriorationPercentage;
  }
  return Con::getIntArg(static_cast<std::int32_t>(settings->getId()));
}

// (prefix): the number of the match encounter's triggers whose names begin
// with the prefix, in any case; 0 without an encounter.
const char* getNTriggersWithPrefix(int, const char** argv) {
  const Encounter* encounter = manager() ? manager()->getEncounter() : nullptr;
  std::int32_t count = 0;
  if (encounter != nullptr) {
    for (const Trigger* trigger : encounter->getTriggers()) {
      if (hasPrefixNoCase(trigger->name, argv[1])) ++count;
    }
  }
  return Con::getIntArg(count);
}

const ConsoleRow kMatchRows[] = {
    {"isReplay", 0, "()", &isReplay},
    {"canAutosave", 0, "()", &canAutosave},
    {"isJorixPlaying", 0, "()", &isJorixPlaying},
    {"isEditingTerrain", 0, "()", &isEditingTerrain},
    {"getMatchType", 0, "()", &getMatchType},
    {"setMatchType", 1, "(type)", &setMatchType},
    {"StoreRandomSkirmishMapSettings", 4, "(width, height, seed, roomBias)",
     &storeRandomSkirmishMapSettings},
    {"getNTriggersWithPrefix", 1, "prefix", &getNTriggersWithPrefix},
};

}  // namespace

CONSOLE_FILE_STEP(matchRowsStep, registerConsoleRows(kMatchRows));
