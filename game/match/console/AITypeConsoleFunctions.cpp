// The console functions that pick the planner's AI type and rebuild its
// occupancy grid.
#include <string>

#include "game/ai/AIType.h"
#include "game/ai/Charon.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"

CONSOLE_FILE(Con::registerAITypeConsoleFunctions);

namespace {

// (name or id): the AI type the planner scores with from now on; an unknown
// name, or an object of another class, keeps the current one.
const char* setAIType(int, const char** argv) {
  Charon* charon = matchPlanner(argv[0]);
  if (charon == nullptr) return "";
  AIType* type = nullptr;
  if (!Sim::findObject(argv[1], type)) {
    logConsoleRefusal(argv[0], std::string("Could not find ai type: ") + argv[1]);
    return "";
  }
  charon->setAIType(type);
  return "";
}

// (): rebuilds the grid, except while the map is previewed.
const char* initAI(int, const char** argv) {
  Charon* charon = matchPlanner(argv[0]);
  if (charon == nullptr) return "";
  if (VorskManager::getInstance()->isInMapPreview) return "";
  charon->rebuildGrid();
  return "";
}

// (): rebuilds the grid whatever the match is doing.
const char* testRateGrid(int, const char** argv) {
  if (Charon* charon = matchPlanner(argv[0])) charon->rebuildGrid();
  return "";
}

const ConsoleRow kAITypeRows[] = {
    {"setAIType", 1, "(aiType)", &setAIType},
    {"initAI", 0, "()", &initAI},
    {"testRateGrid", 0, "()", &testRateGrid},
};

}  // namespace

CONSOLE_FILE_STEP(aiTypeRowsStep, registerConsoleRows(kAITypeRows));
