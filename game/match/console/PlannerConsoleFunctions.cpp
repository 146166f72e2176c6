// The console functions that run the planner: calcAITurn starts a run,
// calcAIStep advances it by one step, and testGrid rebuilds its occupancy
// grid.
#include "game/ai/Charon.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerPlannerConsoleFunctions);

// (load, save, ...): starts a run and returns its step total. Up to 13 more
// arguments are accepted and ignored.
CONSOLE_FUNCTION(calcAITurn, int, 3, 16, "calcAITurn(loadName, saveName, ...)") {
  Charon* charon = matchPlanner(argv[0]);
  return charon != nullptr ? charon->calcAITurn(argv[1], argv[2]) : 0;
}

// (): the occupancy grid is dropped with its cells and built again over the
// game zone and the current walls.
CONSOLE_FUNCTION(testGrid, void, 1, 1, "testGrid()") {
  if (Charon* charon = matchPlanner(argv[0])) charon->rebuildGrid();
}

// (): one more step of the run; returns whether the run is done.
CONSOLE_FUNCTION(calcAIStep, bool, 1, 1, "calcAIStep()") {
  Charon* charon = matchPlanner(argv[0]);
  return charon == nullptr || charon->calcAIStep();
}
