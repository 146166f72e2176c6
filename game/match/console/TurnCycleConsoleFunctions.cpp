// The console functions of the turn cycle: the load of a turn file for the
// active side, the turn boundary of one unit or of every unit, and the start
// and deploy placement. Without a match or a
// current world they do nothing and write one line to the debug log.
#include <string>

#include "game/encounter/WorldState.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerTurnCycleConsoleFunctions);

namespace {

// (unit): the unit's first plan restarts at its place at the playback time.
const char* planAddTBO(int, const char** argv) {
  VorskManager* m = matchWithWorld(argv[0]);
  if (m == nullptr) return "";
  auto* unit = dynamic_cast<Player*>(m->getUnitById(Con::toInt(argv[1])));
  Plan* plan = unit != nullptr ? unit->getFirstPlan() : nullptr;
  PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
  if (plan == nullptr || progress == nullptr) {
    logConsoleRefusal(argv[0], std::string("no unit with a plan: ") + argv[1]);
    return "";
  }
  plan->addTBO(*progress, static_cast<std::int32_t>(m->playbackTime));
  return "";
}

const char* turnBoundaryStuff(int, const char** argv) {
  if (VorskManager* m = matchWithWorld(argv[0])) m->turnBoundaryStuff(false);
  return "";
}

const char* putUnitsInStartZones(int, const char** argv) {
  if (VorskManager* m = matchWithWorld(argv[0])) m->putUnitsInStartZones();
  return "";
}

template <bool IncludeBidZones>
const char* putUnitsInDeployZones(int, const char** argv) {
  if (VorskManager* m = matchWithWorld(argv[0]))
    m->putUnitsInDeployZones(Con::toInt(argv[1]), IncludeBidZones);
  return "";
}

// (file, doTurnBoundary): the turn file loaded for the active side; a file
// that cannot be read changes nothing.
const char* loadEncounterForActiveTeam(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return "";
  }
  std::string error;
  if (!m->loadEncounterForActiveTeam(argv[1], Con::toBool(argv[2]), &error)) {
    logConsoleRefusal(argv[0], std::string("Major error: loadEncounterForActiveTeam: could not "
                                           "load encounter: ") +
                                   argv[1] + (error.empty() ? "" : " (" + error + ")"));
  }
  return "";
}

// The active side's view of the turn start: enemies it has not seen hidden
// and parked.
const char* doTurnVis(int, const char** argv) {
  if (VorskManager* m = matchWithWorld(argv[0]))
    m->getCurrentWorld()->applyTurnStartVisibility(m->activeTeam);
  return "";
}

const ConsoleRow kTurnCycleRows[] = {
    {"loadEncounterForActiveTeam", 2, "(file, doTurnBoundary)", &loadEncounterForActiveTeam},
    {"planAddTBO", 1, "(unit)", &planAddTBO},
    {"turnBoundaryStuff", 0, "()", &turnBoundaryStuff},
    {"doTurnVis", 0, "()", &doTurnVis},
    {"putUnitsInStartZones", 0, "()", &putUnitsInStartZones},
    {"putUnitsInDeployZones", 1, "(team)", &putUnitsInDeployZones<false>},
    {"testPutUnitsInDeployZones", 1, "(team)", &putUnitsInDeployZones<true>},
};

}  // namespace

CONSOLE_FILE_STEP(turnCycleRowsStep, registerConsoleRows(kTurnCycleRows));
