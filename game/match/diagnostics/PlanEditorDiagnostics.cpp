// The diagnostics that stand in for the planning modes in scripts and
// tests: laying a route from the selected plan's end with the plan editor,
// as a click of the path mode does, and selecting the plan's end, where the
// order adders then place their orders.
#include "game/match/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerPlanEditorDiagnostics);

namespace {

PlanEditor* editorOf(const char* function) {
  PlanEditor* editor = VorskManager::getPlanEditor();
  if (editor == nullptr) logConsoleRefusal(function, "no match with a plan editor");
  return editor;
}

// (x, y): "1" when the route to the point was laid.
const char* editorRouteTo(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readFloatArgument(argv[0], argv[1], x) ||
      !readFloatArgument(argv[0], argv[2], y))
    return "0";
  return editor->addRouteTo(x, y) ? "1" : "0";
}

// (): the selected plan's last waypoint becomes the selected place.
const char* editorSelectPlanEnd(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  Plan* plan = editor != nullptr ? editor->getSelection().plan : nullptr;
  if (plan == nullptr || plan->edges.IsEmpty()) return "0";
  PlanEdge* last = plan->edges.Back();
  editor->selectWaypoint(&last->getStartWaypoint(), plan, last);
  return "1";
}

const ConsoleRow kPlanEditorDiagnosticRows[] = {
    {"editorRouteTo", 2, "(x, y)", &editorRouteTo},
    {"editorSelectPlanEnd", 0, "()", &editorSelectPlanEnd},
};

}  // namespace

CONSOLE_FILE_STEP(planEditorDiagnosticRowsStep, registerConsoleRows(kPlanEditorDiagnosticRows));
