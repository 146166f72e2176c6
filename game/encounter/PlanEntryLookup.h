// What the scripts' plan entries share: the plan of the unit an entry names
// (in the held encounter, or the live match without one; logged when
// missing), and the nearest position the placement test accepts.
#pragma once

#include "game/encounter/PlaneTypes.h"

class Plan;
class ScriptEncounter;

Plan* findEntryPlan(const char* function, ScriptEncounter* held, const char* unitText);
Vec2 planMakePosValidForMove(ScriptEncounter* held, float x, float y);
