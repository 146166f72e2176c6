// Taking the co-operative partner's plans from the partner's turn file: the
// active side's units that the other co-op player commands get the plans
// the partner made this turn, joined to what they already did up to the
// turn boundary. A file that cannot be read changes nothing.
#include <memory>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/match/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerCoopPlans);

namespace {

bool isPartnersUnit(const Player& unit, std::int32_t activeTeam, std::int32_t activeCoopPlayer) {
  const PlayerData* data = unit.getPlayerData();
  return unit.getTeam() == activeTeam && unit.coopLockId != activeCoopPlayer &&
         unit.sideUnit == 0 && !(data != nullptr && data->friendlyAI);
}

bool isTurnWaitAt(const Order& order, float time) {
  return order.typeCode == TurnWaitOrder::kTypeCode &&
         static_cast<std::int32_t>(static_cast<const TurnWaitOrder&>(order).time) ==
             static_cast<std::int32_t>(time);
}

// The partner's version of the local plan's last edge, holding the local
// orders in their places up to and including the turn-boundary wait.
PlanEdge* joinedEdge(const PlanEdge& local, const PlanEdge& partner, float turnStart) {
  PlanEdge* joined = partner.clone();
  for (std::int32_t s = 0; s < local.stacks.Count(); ++s) {
    if (s >= joined->stacks.Count()) joined->stacks.PushBack(new OrderStack(*local.stacks[s]));
    OrderStack& into = *joined->stacks[s];
    const OrderStack& from = *local.stacks[s];
    for (std::int32_t o = 0; o < from.orders.Count(); ++o) {
      Order* copy = from.orders[o]->clone();
      if (o < into.orders.Count()) {
        delete into.replaceOrderAt(o, copy);
      } else {
        into.push(copy);
      }
      if (isTurnWaitAt(*from.orders[o], turnStart)) return joined;
    }
  }
  return joined;
}

void takePartnersPlan(Plan& local, const Plan& partner, float turnStart) {
  if (local.edges.IsEmpty()) return;
  const std::int32_t last = local.edges.Count() - 1;
  if (last >= partner.edges.Count()) return;
  PlanEdge* joined = joinedEdge(*local.edges[last], *partner.edges[last], turnStart);
  delete local.edges[last];
  local.edges[last] = joined;
  for (std::int32_t e = last + 1; e < partner.edges.Count(); ++e) {
    local.edges.PushBack(partner.edges[e]->clone());
  }
}

}  // namespace

bool VorskManager::loadOtherCoopPlansFrom(const char* path, std::string* error) {
  Encounter file;
  if (!file.load(path, false, false, true, error)) return false;
  if (m_currentWorld == nullptr) {
    if (error) *error = "the match has no current world";
    return false;
  }
  PlanEditor* editor = m_planEditor.get();
  const PlanEditor::Selection remembered = editor->getSelection();
  // Edges are replaced: a remembered place of the last added order would
  // point into them.
  editor->clearLastAdded();
  for (const EncounterPlayerEntry* entry : file.getPlayerEntries()) {
    if (!isPartnersUnit(*entry->unit, activeTeam, m_activeCoopPlayer)) continue;
    auto* unit = static_cast<Player*>(getUnitById(entry->unit->getId()));
    Plan* plan = unit != nullptr ? unit->getFirstPlan() : nullptr;
    if (plan == nullptr) continue;
    editor->select({unit, plan, nullptr, nullptr});
    takePartnersPlan(*plan, *entry->plan, turnStartTime);
  }
  const auto* was = static_cast<const Player*>(remembered.unit);
  if (was != nullptr && (was->getTeam() != activeTeam || was->coopLockId == m_activeCoopPlayer)) {
    editor->select(remembered);
  }
  return true;
}

namespace {

// (file): the partner's plans into the active side's units.
const char* loadOtherCoopPlansFrom(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return "";
  }
  std::string error;
  if (!m->loadOtherCoopPlansFrom(argv[1], &error)) logConsoleRefusal(argv[0], error);
  return "";
}

const ConsoleRow kCoopPlanRows[] = {
    {"loadOtherCoopPlansFrom", 1, "(file)", &loadOtherCoopPlansFrom},
};

}  // namespace

CONSOLE_FILE_STEP(coopPlanRowsStep, registerConsoleRows(kCoopPlanRows));
