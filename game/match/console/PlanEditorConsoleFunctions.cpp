// The scripts' plan editor functions: the selection, splits, units placed by
// the player, zones the player draws and the checks before a turn is
// committed. A function that cannot act (no match, nothing selected, a name
// that matches nothing) changes nothing and returns its empty value; bad
// arguments are written to the debug log.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

CONSOLE_FILE(Con::registerPlanEditorConsoleFunctions);

namespace {

const char* boolText(bool value) {
  return value ? "1" : "0";
}

// The registered manager with its plan editor, else null (logged).
VorskManager* matchWithEditor(const char* function) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || manager->getOwnPlanEditor() == nullptr) {
    logConsoleRefusal(function, "no match with a plan editor");
    return nullptr;
  }
  return manager;
}

PlanEditor* editorOf(const char* function) {
  VorskManager* manager = matchWithEditor(function);
  return manager != nullptr ? manager->getOwnPlanEditor() : nullptr;
}

// The units of the current world of the active side, in list order.
template <typename Visit>
void forEachActiveSideUnit(VorskManager& manager, Visit visit) {
  WorldState* world = manager.getCurrentWorld();
  if (world == nullptr) return;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->getTeam() == manager.activeTeam && !visit(*unit)) return;
  }
}

bool isHostageType(const Player& unit) {
  return unit.getPlayerData() != nullptr && unit.getPlayerData()->isHostage;
}

// --- Selection --------------------------------------------------------------

const char* deselect(int, const char** argv) {
  if (PlanEditor* editor = editorOf(argv[0])) editor->clearSelection();
  return "";
}

const char* selectMyUnit(int, const char** argv) {
  VorskManager* manager = matchWithEditor(argv[0]);
  if (manager == nullptr) return "";
  forEachActiveSideUnit(*manager, [&](Player& unit) {
    manager->getOwnPlanEditor()->selectUnit(&unit, false);
    return false;
  });
  return "";
}

const char* splitIsSelected(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  return boolText(editor != nullptr && editor->getSelection().plan != nullptr);
}

const char* unitIsSelected(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  return boolText(editor != nullptr && editor->getSelectedUnit() != nullptr);
}

const PlayerData* selectedUnitType(const char* function) {
  PlanEditor* editor = editorOf(function);
  const Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  return unit != nullptr ? unit->getPlayerData() : nullptr;
}

const char* getSelectedUnitDB(int, const char** argv) {
  const PlayerData* data = selectedUnitType(argv[0]);
  return data != nullptr && data->name != nullptr ? data->name : "";
}

const char* selectedUnitIndirect(int, const char** argv) {
  const PlayerData* data = selectedUnitType(argv[0]);
  return boolText(data != nullptr && data->canIndirectFire);
}

// Both point questions cut the coordinates to integers.
const char* amIHere(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return boolText(false);
  return boolText(editor->isSelectedUnitAt(std::trunc(x), std::trunc(y)));
}

const char* isEnemyHere(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return boolText(false);
  return boolText(editor->findEnemyAt(std::trunc(x), std::trunc(y)) != nullptr);
}

const char* planEditorDoTickers(int, const char**) {
  return "";
}

// --- Plans and splits -------------------------------------------------------

// The selected unit's first plan keeps only its first edge.
const char* newPlanForThisPlayer(int, const char** argv) {
  PlanEditor* editor = editorOf(argv[0]);
  Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  Plan* plan = unit != nullptr ? unit->getFirstPlan() : nullptr;
  if (plan == nullptr) return "";
  while (plan->edges.Count() > 1) plan->deleteLastStep();
  return "";
}

const char* createNewSplit(int, const char** argv) {
  if (PlanEditor* editor = editorOf(argv[0])) editor->createSplit(argv[1]);
  return "";
}

const char* loadSplit(int, const char** argv) {
  VorskManager* manager = matchWithEditor(argv[0]);
  if (manager == nullptr) return "";
  const StringTableEntry name = StringTable::insert(argv[1]);
  for (Plan* split : manager->getSplits()) {
    if (split->name != name || split->team != manager->activeTeam) continue;
    PlanEditor* editor = manager->getOwnPlanEditor();
    editor->clearSelection();
    PlanEditor::Selection selection;
    selection.plan = split;
    editor->select(selection);
    return "";
  }
  logConsoleRefusal(argv[0], std::string("no split of the active side named ") + argv[1]);
  return "";
}

// --- Units ------------------------------------------------------------------

// (x, y, ignored, team, datablock, attributes); the player's own placement
// passes the edit gate first.
const char* addUnitWith(const char** argv, bool playerPlaced) {
  VorskManager* manager = matchWithEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  float team = 0.0f;
  if (manager == nullptr || !readPointArguments(argv, 1, x, y) || !readFloatArgument(argv[0], argv[4], team))
    return "";
  if (playerPlaced && (!manager->checkPlanEditAllowed() || manager->getDisableMostOrders()))
    return "";
  if (manager->addPlayerUnit(x, y, static_cast<std::int32_t>(team), StringTable::insert(argv[5]),
                             playerPlaced, nullptr, StringTable::insert(argv[6])) == nullptr)
    logConsoleRefusal(argv[0], std::string("no unit type named ") + argv[5]);
  return "";
}

const char* addUnit(int, const char** argv) {
  return addUnitWith(argv, true);
}

const char* addUnitSP(int, const char** argv) {
  return addUnitWith(argv, false);
}

const char* deleteAllUnits(int, const char** argv) {
  if (matchWithEditor(argv[0]) == nullptr) return "";
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return "";
  for (WorldObject* unit : world->getUnits()) unit->scheduleDelete();
  return "";
}

// --- Checks before a turn is committed ----------------------------------------

bool startsWith(const char* text, const char* prefix) {
  return text != nullptr && strncasecmp(text, prefix, std::char_traits<char>::length(prefix)) == 0;
}

// True when a hostage of the active side ends its plan outside every exit
// and hostage zone (or the encounter has no zones); the first such hostage
// is reported to "hostageCheckFail".
const char* hostageSanityCheck(int, const char** argv) {
  VorskManager* manager = matchWithEditor(argv[0]);
  if (manager == nullptr) return boolText(false);
  const Encounter* encounter = manager->getEncounter();
  bool failed = false;
  forEachActiveSideUnit(*manager, [&](Player& unit) {
    Plan* plan = unit.getFirstPlan();
    if (!isHostageType(unit) || plan == nullptr || plan->edges.IsEmpty()) return true;
    const Waypoint& end = plan->edges.Back()->getEndWaypoint();
    bool inside = false;
    if (encounter != nullptr) {
      for (const Trigger* zone : encounter->getTriggers()) {
        if ((startsWith(zone->name, "exit") || startsWith(zone->name, "hostage")) &&
            zone->rect.containsStrictly(end.x, end.y))
          inside = true;
      }
    }
    if (inside) return true;
    char point[64];
    std::snprintf(point, sizeof(point), "%g %g", end.x, end.y);
    Con::executef("hostageCheckFail", point, std::to_string(manager->getUnitNumberInTeam(unit)));
    failed = true;
    return false;
  });
  return boolText(failed);
}

// On the first turn: true when a unit of the active side that plans (not a
// side unit, not a hostage, not another co-operative player's) has only its
// start waypoint with at most one order.
const char* ordersPlacedSanityCheck(int, const char** argv) {
  VorskManager* manager = matchWithEditor(argv[0]);
  if (manager == nullptr || manager->turnStartTime > 0.0f) return boolText(false);
  bool bare = false;
  forEachActiveSideUnit(*manager, [&](Player& unit) {
    const Plan* plan = unit.getFirstPlan();
    if (unit.sideUnit != 0 || isHostageType(unit) || plan == nullptr || plan->edges.IsEmpty())
      return true;
    if (unit.coopLocked != 0 && unit.coopLockId != manager->getActiveCoopPlayer()) return true;
    if (plan->edges.Count() != 1) return true;
    const auto& stacks = plan->edges[0]->stacks;
    bare = stacks.IsEmpty() || (stacks.Count() == 1 && stacks[0]->orders.Count() < 2);
    return !bare;
  });
  return boolText(bare);
}

// (file): after the first turn, true when an alive unit of the active side
// has a first plan that differs, up to the turn start, from the plan the
// file holds for the unit of the same id. A file that does not load, or a
// unit or plan missing on either side, counts as a mismatch.
const char* desyncCheck(int, const char** argv) {
  VorskManager* manager = matchWithEditor(argv[0]);
  if (manager == nullptr || manager->turnStartTime == 0.0f) return boolText(false);
  auto stored = std::make_unique<Encounter>();
  std::string error;
  if (!stored->load(StringTable::insert(argv[1]), false, false, false, &error)) {
    logConsoleRefusal(argv[0], std::string(argv[1]) + ": " + error);
    return boolText(true);
  }
  bool mismatch = false;
  forEachActiveSideUnit(*manager, [&](Player& unit) {
    if (unit.alive == 0) return true;
    const Plan* mine = unit.getFirstPlan();
    const Plan* theirs = nullptr;
    for (const EncounterPlayerEntry* entry : stored->getPlayerEntries()) {
      if (entry->unit != nullptr && entry->unit->getId() == unit.getId()) {
        theirs = entry->plan;
        break;
      }
    }
    mismatch =
        mine == nullptr || theirs == nullptr || !mine->plansMatch(*theirs, manager->turnStartTime);
    return !mismatch;
  });
  return boolText(mismatch);
}

const ConsoleRow kPlanEditorRows[] = {
    {"deselect", 0, "()", &deselect},
    {"selectMyUnit", 0, "()", &selectMyUnit},
    {"splitIsSelected", 0, "()", &splitIsSelected},
    {"unitIsSelected", 0, "()", &unitIsSelected},
    {"getSelectedUnitDB", 0, "()", &getSelectedUnitDB},
    {"selectedUnitIndirect", 0, "()", &selectedUnitIndirect},
    {"amIHere", 2, "(x, y)", &amIHere},
    {"isEnemyHere", 2, "(x, y)", &isEnemyHere},
    {"planEditorDoTickers", 0, "()", &planEditorDoTickers},
    {"newPlanForThisPlayer", 0, "()", &newPlanForThisPlayer},
    {"createNewSplit", 1, "(name)", &createNewSplit},
    {"loadSplit", 1, "(name)", &loadSplit},
    {"addUnit", 6, "(x, y, unused, team, datablock, attributes)", &addUnit},
    {"addUnitSP", 6, "(x, y, unused, team, datablock, attributes)", &addUnitSP},
    {"deleteAllUnits", 0, "()", &deleteAllUnits},
    {"hostageSanityCheck", 0, "()", &hostageSanityCheck},
    {"OrdersPlacedSanityCheck", 0, "()", &ordersPlacedSanityCheck},
    {"desyncCheck", 1, "(file)", &desyncCheck},
};

}  // namespace

CONSOLE_FILE_STEP(planEditorRowsStep, registerConsoleRows(kPlanEditorRows));

// --- Zones the player draws ---------------------------------------------------

// (name, x1, y1, x2, y2 [, unused]): a zone of the active side over the
// rectangle the two corners span, made at the turn start; narrower than 5
// either way, none. Callers may pass a sixth argument, which is not read.
CONSOLE_FUNCTION(doCreateTrigger, void, 6, 7, "(name, x1, y1, x2, y2 [, unused])") {
  VorskManager* manager = matchWithEditor(argv[0]);
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  if (manager == nullptr || !readPointArguments(argv, 2, x1, y1) || !readPointArguments(argv, 4, x2, y2)) return;
  Encounter* encounter = manager->getEncounter();
  if (encounter == nullptr) {
    logConsoleRefusal(argv[0], "the match has no encounter");
    return;
  }
  const RectF rect{std::fmin(x1, x2), std::fmin(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
  if (rect.width < 5.0f || rect.height < 5.0f) return;
  auto* zone = new Trigger(argv[1]);
  zone->setRect(rect);
  zone->team = manager->activeTeam;
  zone->startTime = manager->turnStartTime;
  encounter->addTrigger(zone);
  Con::executef("addTriggerToList", argv[1]);
}

