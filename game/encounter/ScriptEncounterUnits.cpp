// The ScriptEncounter entries that edit the held encounter's units and their
// plans before the encounter is saved or handed over: clearing and cutting
// plans, dropping turn-wait orders, side-unit and co-op attributes, and the
// count of the units that are not side units. Without an encounter each
// does nothing and gives its empty value.
#include <cstdint>
#include <string_view>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerScriptEncounterUnits);

namespace {

// The plan keeps only its first edge, and that edge no orders: the unit
// stands where the plan starts.
void cutBackToStart(Plan& plan) {
  if (plan.edges.IsEmpty()) return;
  for (std::int32_t i = 1; i < plan.edges.Count(); ++i) delete plan.edges[i];
  plan.edges.SetCount(1);
  plan.edges[0]->deleteAllStacks();
}

bool isCivilian(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && data->name != nullptr && std::string_view(data->name) == "Civilian";
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, deletePlans, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    entry->plan->deleteAllEdges();
    Plan* first = entry->unit->getFirstPlan();
    if (first != nullptr && first != entry->plan) first->deleteAllEdges();
  }
}

CONSOLE_METHOD(ScriptEncounter, deletePlansForTeam, void, 3, 3, "(team)") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  const std::int32_t team = Con::toInt(argv[2]);
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    if (entry->unit->getTeam() == team) cutBackToStart(*entry->plan);
  }
}

CONSOLE_METHOD(ScriptEncounter, makeCivsInvulerableAndRemovePlans, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    if (!isCivilian(*entry->unit)) continue;
    // Stored, not applied: it takes effect when the unit is built again.
    entry->unit->attributeString = StringTable::insert("none*0*sideUnitInvincible");
    cutBackToStart(*entry->plan);
  }
}

CONSOLE_METHOD(ScriptEncounter, removeTBOSForTeam, void, 3, 3, "(team)") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  const std::int32_t team = Con::toInt(argv[2]);
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    if (entry->unit->getTeam() == team) {
      entry->plan->deleteOrdersOfType(entry->unit, TurnWaitOrder::kTypeCode);
    }
  }
}

// Side 1's own units (no side units, no friendly computer units) are shared
// out between the two co-op players in turn, player 1 first.
CONSOLE_METHOD(ScriptEncounter, doCoopPlayerRandomly, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return;
  int next = 1;
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    Player& unit = *entry->unit;
    const PlayerData* data = unit.getPlayerData();
    if (unit.getTeam() != 1 || unit.sideUnit != 0 || (data != nullptr && data->friendlyAI)) {
      continue;
    }
    unit.applyAttributeString(next == 1 ? "none*0*coopPlayer1" : "none*0*coopPlayer2");
    next = 3 - next;
  }
}

CONSOLE_METHOD(ScriptEncounter, getNNonSideUnitsForTeam, std::int32_t, 3, 3, "(team)") {
  Encounter* encounter = object->getEncounter();
  if (!encounter) return 0;
  const std::int32_t team = Con::toInt(argv[2]);
  std::int32_t count = 0;
  for (const EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    const Player& unit = *entry->unit;
    if (unit.getTeam() == team && unit.alive != 0 && unit.sideUnit == 0 && unit.friendlyAI == 0) {
      ++count;
    }
  }
  return count;
}
