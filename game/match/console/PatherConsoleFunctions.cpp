// The match pather's console functions: rebuilding its graph and a test
// route the scripts can ask for.
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/sim/Pather.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerPatherConsoleFunctions);

CONSOLE_GROUP_BEGIN(GameFunctions, "General game functionality.");
CONSOLE_GROUP_END(GameFunctions);

CONSOLE_FUNCTION(calcNavNodes, void, 1, 1, "()") {
  if (Pather* pather = VorskManager::getPather()) pather->buildNodes();
}

CONSOLE_FUNCTION(testPather, void, 5, 5, "(x1, y1, x2, y2)") {
  Pather* pather = VorskManager::getPather();
  if (pather == nullptr) return;
  pather->findRoute(Con::toFloat(argv[1]), Con::toFloat(argv[2]), Con::toFloat(argv[3]),
                    Con::toFloat(argv[4]), pather->testRoute);
}
