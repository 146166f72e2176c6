// What the match's console bindings ask of the match: the registered manager
// with a current world, its planner and plan editor, and the unit types a
// placement names.
// Each answers null or false, with a line in the debug log, where the match
// cannot serve the call.
#pragma once

#include <vector>

#include "game/sim/ConsoleTable.h"

class Charon;
class PlanEditor;
class VorskManager;

// The unit-type names from argv[first] on; false (logged) when team1Count is
// negative or above the number of names. Unknown unit types are named in the
// log; the placement skips them.
bool readUnitTypeNames(const char* function, int argc, const char** argv, int first, int team1Count,
                       std::vector<const char*>& names);

// The registered match when it has a current world, else null (logged).
VorskManager* matchWithWorld(const char* function);
// The match's planner, else null (logged).
Charon* matchPlanner(const char* function);
// The plan editor the match edits with, else null (logged).
PlanEditor* matchPlanEditor(const char* function);
