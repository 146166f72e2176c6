// The scripts' entries to wall-wise placement into the running match.
#include <string>
#include <vector>

#include "game/levelgen/LevelGenerator.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"

// Lets scripts place a list of unit types into the running match through its level generator. Both
// functions read the names first and leave without placing anything if there is no match or the
// names are refused; one passes a minimum distance, the other two zones.
CONSOLE_FILE(Con::registerWallWiseConsoleFunctions);

// The limits count the function name, so 50 leaves room for 47 unit names from argv[3] on.
CONSOLE_FUNCTION(spawnUnitsWallWise, void, 4, 50, "(minDist, team1Count, name, ...)") {
  VorskManager* manager = VorskManager::getInstance();
  std::vector<const char*> names;
  const int team1Count = Con::toInt(argv[2]);
  if (manager == nullptr ||
      !readUnitTypeNames("spawnUnitsWallWise", argc, argv, 3, team1Count, names))
    return;
  manager->getLevelGenerator()->spawnInWorld(Con::toFloat(argv[1]), names, team1Count, nullptr,
                                             nullptr);
}

CONSOLE_FUNCTION(spawnUnitsWallWiseWithZones, void, 4, 50,
                 "(zoneA, zoneB, team1Count, name, ...)") {
  VorskManager* manager = VorskManager::getInstance();
  std::vector<const char*> names;
  const int team1Count = Con::toInt(argv[3]);
  if (manager == nullptr ||
      !readUnitTypeNames("spawnUnitsWallWiseWithZones", argc, argv, 4, team1Count, names))
    return;
  // Both zones must exist; if either is missing, nothing is placed.
  const Trigger* zoneA = manager->findTriggerByName(argv[1]);
  const Trigger* zoneB = manager->findTriggerByName(argv[2]);
  if (zoneA == nullptr || zoneB == nullptr) return;
  // This form takes no distance from the script and passes -1 in its place.
  manager->getLevelGenerator()->spawnInWorld(-1.0f, names, team1Count, zoneA, zoneB);
}
