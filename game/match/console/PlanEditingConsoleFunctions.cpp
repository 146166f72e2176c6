// The scripts' plan editing functions: the kept selections, deleting
// waypoints and orders, the time at a waypoint, the order of a stack, the
// individual-section mode, the selected unit's attributes, units and objects
// the editor deletes, noises, and triggers the scripts add or delete. A
// function that cannot act changes nothing; bad arguments are written to the
// debug log.
#include <cmath>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchConsole.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"
#include "platform/script/StringTable.h"

// Script calls arrive with the function's own name in argv[0] and its arguments after it, and most
// are first resolved to the match's plan editor; without one they return an empty string. The
// handlers keep no state of their own: the current place, the kept places and the selected unit
// live in the editor, while the world, the individual-section mode and the turn start time live in
// the manager. One call therefore works on whatever the calls before it left there. The table at
// the end binds script names to handlers, and the last statement registers it.
CONSOLE_FILE(Con::registerPlanEditingConsoleFunctions);

namespace {

// Added or taken by one call of increaseTimeHere or decreaseTimeHere, in the unit of
// WaypointEdge::timeHere.
constexpr float kTimeStep = 256.0f;
constexpr int kClearPlanSteps = 20;
constexpr float kObjectPickDistance = 40.0f;
// cDeleteTrigger compares a trigger's startTime with turnStartTime for exact equality, so a zone
// carrying this value is not taken for one drawn in the current turn unless the turn start equals
// it.
constexpr float kNoTriggerTime = -11.1f;

// --- Kept selections ------------------------------------------------------------

const char* storeCurrentSelection(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0]))
    editor->getStoredSelection().assign(editor->getCurrent());
  return "";
}

const char* revertCurrentSelection(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  if (editor == nullptr) return "";
  // The previous unit is read before selectPlace, which changes what getSelectedPlayer returns.
  // Both texts stay "-1" when nothing was selected.
  const Player* previous = editor->getSelectedPlayer();
  std::string previousNumber = "-1";
  std::string previousTeam = "-1";
  if (previous != nullptr) {
    previousNumber = std::to_string(manager->getUnitNumberInTeam(*previous));
    previousTeam = std::to_string(previous->getTeam());
  }
  editor->selectPlace(editor->getStoredSelection());
  const Player* unit = editor->getSelectedPlayer();
  // A stored place without a unit is still selected, but the script is then not notified.
  if (unit == nullptr) return "";
  const PlayerData* data = unit->getPlayerData();
  // The script receives the unit's number in its team, its display name (empty if it has none),
  // "1" or "0" for whether it belongs to the active side, then the previous unit's number and
  // team.
  Con::executef("scriptPlayerSelected", std::to_string(manager->getUnitNumberInTeam(*unit)),
                data != nullptr && data->displayName != nullptr ? data->displayName : "",
                unit->getTeam() == manager->activeTeam ? "1" : "0", previousNumber, previousTeam);
  return "";
}

const char* deselectWithMouseover(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) editor->getMouseOver().clear();
  return "";
}

// Uses a slot apart from the stored selection, so noting where a double click began does not
// disturb what revertCurrentSelection goes back to.
const char* setStartDblClickSel(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0]))
    editor->getDoubleClickSelection().assign(editor->getCurrent());
  return "";
}

const char* setSelectedThisDragFalse(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) editor->selectedThisDrag = false;
  return "";
}

const char* setDisableDragging(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) editor->dragDisabled = Con::toBool(argv[1]);
  return "";
}

// (n): ends a drag of a unit's start, then selects the n-th unit (from 1, in
// world order) of the active side that is neither a side unit nor the
// computer's friend.
const char* selectUnitByNumber(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  std::int32_t number = 0;
  if (editor == nullptr || !readIntArgument(argv[0], argv[1], number)) return "";
  // The drag ends before the search, so it is over even when no unit turns out to have the number.
  if (editor->unitDragActive) editor->endUnitDrag();
  WorldState* world = manager->getCurrentWorld();
  if (world == nullptr) return "";
  std::int32_t counted = 0;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->getTeam() != manager->activeTeam || unit->sideUnit != 0 || unit->friendlyAI != 0)
      continue;
    // Only units that pass the filter are counted. If the active side has A, a side unit, B, a
    // friend of the computer, and C in world order, 2 selects B and 3 selects C. Zero and negative
    // numbers never match, because the count is raised before it is compared, and end in the
    // logged refusal.
    if (++counted == number) {
      editor->selectUnit(unit, false);
      return "";
    }
  }
  logConsoleRefusal(argv[0], "no unit " + std::string(argv[1]) + " of side " +
                                 std::to_string(manager->activeTeam));
  return "";
}

// --- The selected unit -------------------------------------------------------------

const char* getSelectedUnitAtt(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  const Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  // A unit without attributes and no selected unit both give an empty string, so the script cannot
  // tell them apart.
  return unit != nullptr && unit->attributeString != nullptr ? unit->attributeString : "";
}

const char* setSelectedUnitAtt(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  // The unit is handed the string table's entry rather than argv's own pointer, so it does not
  // depend on the argument buffer after the call.
  if (Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr)
    unit->applyAttributeString(StringTable::insert(argv[1]));
  return "";
}

// (team, number): the console output of this build is empty, so the walk
// over the plan prints nothing.
const char* printOutPlan(int, const char** argv) {
  std::int32_t team = 0;
  std::int32_t number = 0;
  // The arguments are still parsed, so a malformed one is reported. The second is not read when
  // the first fails.
  if (!readIntArgument(argv[0], argv[1], team) || !readIntArgument(argv[0], argv[2], number))
    return "";
  return "";
}

// --- Waypoints, times and orders ----------------------------------------------------

const char* deleteLastWaypoint(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) editor->deleteLastWaypoint();
  return "";
}

const char* cClearThisPlan(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) {
    // A fixed number of calls, with no look at the plan between them; deleteLastWaypoint has to
    // cope with a plan that runs out before the count does.
    for (int i = 0; i < kClearPlanSteps; ++i) editor->deleteLastWaypoint();
  }
  return "";
}

// Gives null both without an editor and when the current edge is not a waypoint, so the two time
// functions need a single test.
WaypointEdge* selectedStop(PlanEditor* editor) {
  return editor != nullptr ? asWaypointEdge(editor->getCurrent().getEdge()) : nullptr;
}

const char* increaseTimeHere(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  if (WaypointEdge* stop = selectedStop(editor)) {
    stop->timeHere += kTimeStep;
    // The current place's time is moved to the stop's new end, so the selection and the stop
    // agree.
    editor->getCurrent().time = stop->timeHere;
  }
  return "";
}

const char* decreaseTimeHere(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  if (WaypointEdge* stop = selectedStop(editor)) {
    // Never goes below zero: 600 becomes 344, then 88, and the next step would give -168 and is
    // held at 0.
    stop->timeHere = std::fmax(stop->timeHere - kTimeStep, 0.0f);
    // Only shortening needs this, since the stop's stacks may reach past its new end. It must
    // follow the change to timeHere to work with the new length.
    stop->trimStacksBeyond(nullptr);
    editor->getCurrent().time = stop->timeHere;
  }
  return "";
}

const char* moveSelectedOrderInStackUp(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) editor->moveSelectedOrder(true);
  return "";
}

const char* moveSelectedOrderInStackDown(int, const char** argv) {
  if (PlanEditor* editor = matchPlanEditor(argv[0])) editor->moveSelectedOrder(false);
  return "";
}

const char* cPrepareShootEnemy(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return "";
  // A point with no enemy under it leaves the editor as it was.
  if (Player* enemy = editor->findEnemyAt(x, y)) editor->prepareShootEnemy(enemy);
  return "";
}

// --- Individual sections ------------------------------------------------------------

const char* cToggleIndivMode(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  if (editor == nullptr) return "";
  if (manager->isIndivMode()) {
    // The id is passed back unchanged, so leaving the mode does not lose the section it was on.
    manager->setIndivMode(false, manager->getIndivId());
    return "";
  }
  const Plan* plan = editor->getSelection().plan;
  const std::int32_t edge = editor->getCurrent().getEdgeIndex();
  // The mode starts on the edge already selected, so no selectIndivEdge is needed here. A plan
  // with a single edge, or a current place with no edge, leaves the mode off.
  if (plan != nullptr && plan->edges.Count() > 1 && edge >= 0) manager->setIndivMode(true, edge);
  return "";
}

const char* cNextIndivSection(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  const Plan* plan = editor != nullptr ? editor->getSelection().plan : nullptr;
  if (plan == nullptr || !manager->isIndivMode()) return "";
  const std::int32_t id = manager->getIndivId();
  // Ids are edge indices from 0: with 4 edges the last is 3, and a call at 3 does nothing.
  if (id >= plan->edges.Count() - 1) return "";
  manager->setIndivMode(true, id + 1);
  // The manager's id and the editor's selected edge are moved together; changing one alone would
  // leave them on different sections.
  editor->selectIndivEdge(id + 1);
  return "";
}

// Once a turn was played, never back onto the last turn boundary's edge.
const char* cPrevIndivSection(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  const Plan* plan = editor != nullptr ? editor->getSelection().plan : nullptr;
  if (plan == nullptr || !manager->isIndivMode()) return "";
  const std::int32_t id = manager->getIndivId();
  if (id <= 0) return "";
  if (manager->turnStartTime != 0.0f) {
    const std::int32_t boundary = plan->turnBoundary.getEdgeIndex();
    // With the boundary on edge 2, going from 4 to 3 is allowed, while going from 3 to 2 is
    // refused because 2 is less than 3. Without a boundary edge every step back is refused. While
    // turnStartTime is 0 this test is skipped and the walk can reach edge 0.
    if (boundary < 0 || id - 1 < boundary + 1) return "";
  }
  manager->setIndivMode(true, id - 1);
  editor->selectIndivEdge(id - 1);
  return "";
}

// --- Units and objects -------------------------------------------------------------

// (x, y, a name, attributes): read, changes nothing.
const char* readsOnly(int, const char**) {
  // Several rows of the table share this handler, so scripts calling those names still find a
  // function and get an empty result.
  return "";
}

const char* deleteSelectedUnitCampaign(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  const Player* selected = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  if (selected == nullptr) return "";
  // The seek replaces the world: the unit is found again by its id.
  const std::int32_t id = selected->getId();
  manager->goToTime(0.0f);
  // A unit that does not exist at time 0 is not found and nothing is killed, but the selection is
  // still cleared and the base stored.
  if (auto* unit = static_cast<Player*>(manager->getUnitById(id)))
    manager->killUnit(unit, true, Vec2{0.0f, 1.0f}, 0);
  editor->clearSelection();
  // Stored last, so the new base is the world at time 0 after the kill; stored any earlier, it
  // would still hold the unit.
  manager->storeCurrentAsBase();
  return "";
}

// (x, y): the nearest object (not a unit) within 40 of the point.
const char* deleteObjectHere(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  float x = 0.0f;
  float y = 0.0f;
  // The editor is only required to exist, not used. Permission to edit is asked last, after the
  // point has been read successfully.
  if (matchPlanEditor(argv[0]) == nullptr || !readPointArguments(argv, 1, x, y) ||
      !manager->checkPlanEditAllowed())
    return "";
  WorldState* world = manager->getCurrentWorld();
  if (world == nullptr) return "";
  std::int32_t nearest = -1;
  // Squared distances are compared, which needs no square root. The limit is 1600: an offset of
  // (24, 30) gives 1476 and is accepted, while (24, 32) gives exactly 1600 and is not. Each hit
  // lowers the limit, and of two equally near objects the first in the list wins.
  float nearestSq = kObjectPickDistance * kObjectPickDistance;
  const std::vector<WorldObject*>& objects = world->getObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Vec2 at = objects[i]->getPosition();
    const float d = (at.x - x) * (at.x - x) + (at.y - y) * (at.y - y);
    if (d < nearestSq) {
      nearest = static_cast<std::int32_t>(i);
      nearestSq = d;
    }
  }
  // Deleting waits until the loop is done, because it changes the list being walked and the index
  // must still fit it.
  if (nearest >= 0) manager->deleteWorldObjectAt(nearest);
  return "";
}

// (screen x, screen y, team): while the playback runs, the units of the
// other sides hear a shot at the point.
const char* simulateNoise(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  float sx = 0.0f;
  float sy = 0.0f;
  std::int32_t team = 0;
  if (manager == nullptr || !readPointArguments(argv, 1, sx, sy) ||
      !readIntArgument(argv[0], argv[3], team) || !manager->playing)
    return "";
  const Vec2 at = MatchPresentation::groundPointUnder(sx, sy);
  WorldState* world = manager->getCurrentWorld();
  if (world == nullptr) return "";
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    // The comparison is with the team given by the script, not with the active side.
    if (unit->getTeam() != team) unit->noticeShot(nullptr, at.x, at.y, false);
  }
  return "";
}

// --- Triggers --------------------------------------------------------------------

// (x, y, width, height, name): a zone of no side and no time.
const char* addTrigger(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  // The second number is the argv index of a pair's first value: 1 reads x and y from argv[1] and
  // argv[2], 3 reads width and height from argv[3] and argv[4], which leaves argv[5] for the name.
  if (manager == nullptr || manager->getEncounter() == nullptr || !readPointArguments(argv, 1, x, y) ||
      !readPointArguments(argv, 3, width, height))
    return "";
  // Allocated only after every check has passed, so the early return has nothing to free. The
  // encounter receives the pointer below.
  auto* zone = new Trigger(StringTable::insert(argv[5]));
  zone->setRect({x, y, width, height});
  zone->team = 0;
  zone->startTime = kNoTriggerTime;
  manager->getEncounter()->addTrigger(zone);
  return "";
}

// (name): the active side's trigger of that name, only in the turn it was
// drawn in.
const char* cDeleteTrigger(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  if (encounter == nullptr) return "";
  // Trigger names are compared as string table entries, by pointer and not by text, so the
  // argument has to go through the table first.
  const StringTableEntry name = StringTable::insert(argv[1]);
  std::vector<Trigger*>& triggers = encounter->getTriggers();
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    Trigger* zone = triggers[i];
    if (zone->name != name || zone->team != manager->activeTeam) continue;
    if (zone->startTime != manager->turnStartTime) {
      Con::executef("MessageBoxOK", "Cannot delete trigger",
                    "You cannot delete a trigger you created in a previous turn");
    } else {
      encounter->deleteTriggerAt(i);
    }
    // Only the first match is handled, whether deleted or refused. Leaving at once also matters
    // because deleting at i shifts the triggers behind it.
    break;
  }
  // Runs even when nothing matched or the deletion was refused.
  manager->rebuildScriptTriggerList();
  return "";
}

// Each row holds the script name, the argument count, the usage text and the handler. Handlers
// ignore argc and index argv directly, so the count must cover the highest index they read:
// addTrigger reads argv[5] and has 5.
const ConsoleRow kPlanEditingRows[] = {
    {"selectUnitByNumber", 1, "(n)", &selectUnitByNumber},
    {"storeCurrentSelection", 0, "()", &storeCurrentSelection},
    {"revertCurrentSelection", 0, "()", &revertCurrentSelection},
    {"deselectWithMouseover", 0, "()", &deselectWithMouseover},
    {"setStartDblClickSel", 0, "()", &setStartDblClickSel},
    {"setSelectedThisDragFalse", 0, "()", &setSelectedThisDragFalse},
    {"setDisableDragging", 1, "(flag)", &setDisableDragging},
    {"getSelectedUnitAtt", 0, "()", &getSelectedUnitAtt},
    {"setSelectedUnitAtt", 1, "(attributes)", &setSelectedUnitAtt},
    {"printOutPlan", 2, "(team, number)", &printOutPlan},
    {"deleteLastWaypoint", 0, "moo", &deleteLastWaypoint},
    {"cClearThisPlan", 0, "moo", &cClearThisPlan},
    {"increaseTimeHere", 0, "()", &increaseTimeHere},
    {"decreaseTimeHere", 0, "()", &decreaseTimeHere},
    {"moveSelectedOrderInStackUp", 0, "()", &moveSelectedOrderInStackUp},
    {"moveSelectedOrderInStackDown", 0, "()", &moveSelectedOrderInStackDown},
    {"cPrepareShootEnemy", 2, "(x, y)", &cPrepareShootEnemy},
    {"cToggleIndivMode", 0, "()", &cToggleIndivMode},
    {"cNextIndivSection", 0, "()", &cNextIndivSection},
    {"cPrevIndivSection", 0, "()", &cPrevIndivSection},
    {"editUnit", 4, "(x, y, datablock, attributes)", &readsOnly},
    {"addPanel", 4, "(x, y, name, value)", &readsOnly},
    {"deleteSelectedUnit", 0, "()", &readsOnly},
    {"cycleSelectedPlayer", 1, "(direction)", &readsOnly},
    {"cyclePlayers2", 1, "(direction)", &readsOnly},
    {"deleteSelectedUnitCampaign", 0, "()", &deleteSelectedUnitCampaign},
    {"deleteObjectHere", 2, "(x, y)", &deleteObjectHere},
    {"simulateNoise", 3, "x,y,team", &simulateNoise},
    {"addTrigger", 5, "(x, y, width, height, name)", &addTrigger},
    {"cDeleteTrigger", 1, "(name)", &cDeleteTrigger},
};

}  // namespace

CONSOLE_FILE_STEP(planEditingRowsStep, registerConsoleRows(kPlanEditingRows));
