// The console functions that prepare an encounter for a new match: the two
// sides' move zones swapped, and the initial configuration file written from
// an encounter file with a fresh seed, the turn clock at its start and the
// zones present from the beginning.
#include <string>

#include "engine/core/thread/TimeHelpers.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/sim/TurnLength.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerEncounterSetupConsoleFunctions);

namespace {

// The time of a zone that is there from the start.
constexpr float kNoTime = -11.1f;

}  // namespace

// (nameA, nameB, position [, encounter object]): zones named like A become
// side 2's move zones and zones named like B side 1's, the character at the
// position rewritten; on the named script encounter's encounter, else on the
// match's.
CONSOLE_FUNCTION(reverseMoveTrigger, void, 4, 5, "(nameA, nameB, position [, encounter])") {
  Encounter* encounter = nullptr;
  if (argc == 5) {
    if (ScriptEncounter* named = findScriptEncounter(argv[4])) encounter = named->getEncounter();
  }
  if (encounter == nullptr) {
    VorskManager* manager = VorskManager::getInstance();
    encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  }
  std::int32_t position = 0;
  if (encounter == nullptr) {
    logConsoleRefusal(argv[0], "no encounter");
    return;
  }
  if (!readIntArgument(argv[0], argv[3], position)) return;
  encounter->reverseMoveTriggers(argv[1], argv[2], position);
}

// (source, destination, turnLength, name): the source encounter as the
// first turn of a new match.
CONSOLE_FUNCTION(createInitConfFile, void, 5, 5, "(source, destination, turnLength, name)") {
  float turnLength = 0.0f;
  if (!readFloatArgument(argv[0], argv[3], turnLength)) return;
  Encounter encounter;
  std::string error;
  // Read as a side encounter: the running match keeps its commands, turn
  // records and zones.
  if (!encounter.load(argv[1], false, false, true, &error)) {
    logConsoleRefusal(argv[0], error);
    return;
  }
  encounter.name = StringTable::insert(argv[4]);
  encounter.turnStartTime = 0.0f;
  encounter.turnLength = wholeTickTurnLength(turnLength);
  encounter.randomSeed = qvl::getPerformanceTimeMs();
  for (Trigger* trigger : encounter.getTriggers()) trigger->startTime = kNoTime;
  if (!encounter.saveTo(argv[2], true)) {
    logConsoleRefusal(argv[0], std::string(argv[2]) + ": cannot be written");
  }
}
