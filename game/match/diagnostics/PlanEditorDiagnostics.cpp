// The diagnostics that stand in for the planning modes in scripts and tests:
// laying a route from the selected plan's end with the plan editor, as a
// click of the path mode does (the route's last waypoint is then selected),
// and adding one waypoint there, as a Shift-click does.
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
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

// (x, y): "1" when the waypoint was added; the script hears of it as of a
// Shift-click's waypoint.
const char* editorWaypointAt(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readFloatArgument(argv[0], argv[1], x) ||
      !readFloatArgument(argv[0], argv[2], y) || editor->isPlanFull(nullptr, 1) ||
      !editor->addWaypointHere(x, y, 0))
    return "0";
  Con::executef("scriptOnNewWaypoint");
  return "1";
}

const ConsoleRow kPlanEditorDiagnosticRows[] = {
    {"editorRouteTo", 2, "(x, y)", &editorRouteTo},
    {"editorWaypointAt", 2, "(x, y)", &editorWaypointAt},
};

}  // namespace

CONSOLE_FILE_STEP(planEditorDiagnosticRowsStep, registerConsoleRows(kPlanEditorDiagnosticRows));
