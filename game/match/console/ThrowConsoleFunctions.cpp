// The console function that tries the grenade throw search in the current
// world: the second unit of the unit list throws at the first.
#include "game/ai/Charon.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerThrowConsoleFunctions);

// (): the result of the search is not kept.
CONSOLE_FUNCTION(testGrenade, void, 1, 1, "testGrenade()") {
  VorskManager* match = VorskManager::getInstance();
  Charon* charon = match != nullptr ? match->getCharon() : nullptr;
  WorldState* world = currentMatchWorld();
  if (charon == nullptr || world == nullptr) {
    logConsoleRefusal(argv[0], "no match manager or world");
    return;
  }
  const std::vector<WorldObject*>& units = world->getUnits();
  auto* target = units.size() >= 2 ? dynamic_cast<Player*>(units[0]) : nullptr;
  auto* thrower = units.size() >= 2 ? dynamic_cast<Player*>(units[1]) : nullptr;
  if (target == nullptr || thrower == nullptr) {
    logConsoleRefusal(argv[0], "fewer than two units");
    return;
  }
  Vec2 throwVector;
  float missDistance = 0.0f;
  charon->findGrenadeThrow(*thrower, *target, *world, throwVector, missDistance);
}
