// The diagnostics that stand in for the planning modes in scripts and tests:
// laying a route from the selected plan's end with the plan editor, as a
// click of the path mode does (the route's last waypoint is then selected),
// and adding one waypoint there, as a Shift-click does; and the free spot
// near a point that a waypoint placed there takes.
#include <cstdio>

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

// (x, y): "X Y", the nearest spot to the point where a unit stands free of
// the walls inside the game zone, as waypoints are placed; "" for none.
const char* editorFreeSpot(int, const char** argv) {
  float x = 0.0f;
  float y = 0.0f;
  Vec2 spot{};
  if (!readFloatArgument(argv[0], argv[1], x) || !readFloatArgument(argv[0], argv[2], y) ||
      !PlanEditor::findFreeSpot(x, y, false, spot))
    return "";
  char* buffer = Con::allocateReturnBuffer(64);
  std::snprintf(buffer, 64, "%.9g %.9g", static_cast<double>(spot.x), static_cast<double>(spot.y));
  return buffer;
}

const ConsoleRow kPlanEditorDiagnosticRows[] = {
    {"editorRouteTo", 2, "(x, y)", &editorRouteTo},
    {"editorFreeSpot", 2, "(x, y)", &editorFreeSpot},
    {"editorWaypointAt", 2, "(x, y)", &editorWaypointAt},
};

}  // namespace

CONSOLE_FILE_STEP(planEditorDiagnosticRowsStep, registerConsoleRows(kPlanEditorDiagnosticRows));
