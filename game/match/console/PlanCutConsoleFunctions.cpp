// Cutting plans where their units stand (the selected unit's, or every
// plan the active side may not keep), and the split lookup scripts make
// before deleting one.
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerPlanCutConsoleFunctions);

namespace {

// The unit's first plan ends where the unit stands.
void cutAtUnit(Player& unit) {
  Plan* plan = unit.getFirstPlan();
  PlanProgress* progress = unit.getFirstPlanProgress();
  if (plan == nullptr || progress == nullptr) return;
  const Vec2 at = unit.getEffectivePosition();
  plan->cutOffAfter(*progress, at.x, at.y);
}

const char* cutOffAtEI(int, const char**) {
  PlanEditor* editor = VorskManager::getPlanEditor();
  if (editor == nullptr || editor->getSelectedUnit() == nullptr) return "";
  cutAtUnit(*static_cast<Player*>(editor->getSelectedUnit()));
  return "";
}

// (keepOwnSide): the plans of the units the active side does not plan end
// where their units stand.
const char* deleteOppPlans(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return "";
  }
  m->cutOpponentPlans(Con::toBool(argv[1]));
  return "";
}

// (name): looks the split up; deleting it is left to the plan editor.
const char* cDeleteSplit(int, const char** argv) {
  if (VorskManager* m = VorskManager::getInstance()) m->findSplitByName(argv[1]);
  return "";
}

const ConsoleRow kPlanCutRows[] = {
    {"cutOffAtEI", 0, "()", &cutOffAtEI},
    {"cDeleteSplit", 1, "(name)", &cDeleteSplit},
    {"deleteOppPlans", 1, "(keepOwnSide)", &deleteOppPlans},
};

}  // namespace

CONSOLE_FILE_STEP(planCutRowsStep, registerConsoleRows(kPlanCutRows));
