/*
 * Looks up what a console binding needs from the registered match, afresh on each call, and logs a
 * refusal under the calling function's name when it is absent, so a binding only has to test the
 * result and return.
 */
#include "game/match/MatchConsole.h"

#include <string>

#include "game/ai/Charon.h"
#include "game/match/VorskManager.h"

// Names are appended as pointers into argv, so they last no longer than argv does. An unknown type
// is logged but still counted: three names with one unknown accept a team1Count of 3 and refuse 4.
bool readUnitTypeNames(const char* function, int argc, const char** argv, int first, int team1Count,
                       std::vector<const char*>& names) {
  VorskManager* manager = VorskManager::getInstance();
  for (int i = first; i < argc; ++i) {
    names.push_back(argv[i]);
    if (manager == nullptr || manager->findPlayerData(argv[i]) == nullptr)
      logConsoleRefusal(function, std::string(argv[i]) + ": no such unit type");
  }
  if (team1Count < 0 || static_cast<std::size_t>(team1Count) > names.size()) {
    logConsoleRefusal(function, std::to_string(team1Count) + ": team1Count exceeds the names");
    return false;
  }
  return true;
}

VorskManager* matchWithWorld(const char* function) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) {
    logConsoleRefusal(function, "no match");
    return nullptr;
  }
  if (manager->getCurrentWorld() == nullptr) {
    logConsoleRefusal(function, "the match has no current world");
    return nullptr;
  }
  return manager;
}

Charon* matchPlanner(const char* function) {
  VorskManager* match = VorskManager::getInstance();
  Charon* charon = match != nullptr ? match->getCharon() : nullptr;
  // One message covers both a missing match and a match without a planner.
  if (charon == nullptr) logConsoleRefusal(function, "no match manager");
  return charon;
}

PlanEditor* matchPlanEditor(const char* function) {
  PlanEditor* editor = VorskManager::getPlanEditor();
  if (editor == nullptr) logConsoleRefusal(function, "no match with a plan editor");
  return editor;
}
