// The plan editor's order placement: the checks every order adder makes,
// the placing of the order at the selection, and the edits of placed orders
// (their place in the stack, aim and target).
#include <string>

#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/WaypointEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/ConsoleVariables.h"

bool PlanEditor::mayAddOrder(const char* function, const OrderRules& rules) {
  VorskManager* manager = VorskManager::getInstance();
  Plan* plan = m_current.plan;
  if (manager == nullptr || plan == nullptr) return false;
  if (rules.needsEdge && m_place.getEdge() == nullptr) return false;
  // A plan can be selected without a unit, as a new split is; the unit and hostage checks are then
  // skipped and only the plan, the edit gate and the disabled orders decide.
  if (const Player* unit = getSelectedPlayer()) {
    if (unit->alive == 0) {
      logConsoleRefusal(function, "unit " + std::to_string(unit->getId()) + " is dead");
      return false;
    }
    if (unit->getTeam() != manager->activeTeam && !manager->getControlAI()) {
      logConsoleRefusal(function, "unit " + std::to_string(unit->getId()) +
                                      " is not of side " + std::to_string(manager->activeTeam));
      return false;
    }
  }
  if (!manager->checkPlanEditAllowed()) return false;
  if (rules.noHostage) {
    const Player* unit = getSelectedPlayer();
    if (unit != nullptr && unit->getPlayerData() != nullptr && unit->getPlayerData()->isHostage)
      return false;
  }
  // While most orders are disabled, an order without a gate is refused outright, and one with a
  // gate passes only while its script global is true.
  if (manager->getDisableMostOrders() &&
      (rules.tutorialGate == nullptr || !Con::getBoolVariable(rules.tutorialGate)))
    return false;
  return true;
}

bool PlanEditor::placeOrder(Order* order) {
  Plan* plan = m_current.plan;
  // The order belongs to this call from here on, so it is deleted when there is no plan to take
  // it. The adders build it only after mayAddOrder has passed.
  if (order == nullptr) return false;
  if (plan == nullptr) {
    delete order;
    return false;
  }
  // The plan makes a new record of the place of every order it places.
  const PlanSelection* before = m_lastAdded.get();
  plan->addOrder(order, m_place, false);
  // An unchanged record means the plan did not place the order, and the selection then stays as it
  // was.
  if (m_lastAdded.get() == before) return false;
  adoptLastAdded();
  return true;
}

bool PlanEditor::selectedUnitHasAutoCOS() const {
  const Player* unit = getSelectedPlayer();
  return unit != nullptr && unit->getPlayerData() != nullptr && unit->getPlayerData()->autoCOS;
}

bool PlanEditor::prepareShootEnemy(Player* enemy) {
  VorskManager* manager = VorskManager::getInstance();
  Plan* plan = m_current.plan;
  if (manager == nullptr || enemy == nullptr || plan == nullptr || m_place.getEdge() == nullptr ||
      !manager->checkPlanEditAllowed())
    return false;
  std::int32_t i = m_place.getEdgeIndex();
  if (i < 0) return false;
  // The walk skips path edges and stops at the first waypoint out of the enemy's sight. Edge 0 is
  // taken without a test: from edge 4, with the waypoints at 4 and 2 both in sight, i ends at 0.
  for (; i > 0; --i) {
    const WaypointEdge* stop = asWaypointEdge(plan->edges[i]);
    if (stop != nullptr &&
        !enemy->hasLineOfSight(nullptr, true, false, stop->waypoint.x, stop->waypoint.y))
      break;
  }
  // The order goes in through a copy of the place, so the search does not move the user's
  // selection.
  PlanSelection place;
  place.assign(m_place);
  place.setStack(nullptr);
  place.setOrder(nullptr);
  // On the selected edge the time or fraction is kept. On an earlier edge the order goes to its
  // start: time 0 for a waypoint, fraction 0 for a path, with -1 in the measure that does not
  // apply.
  if (plan->edges[i] != m_place.getEdge()) {
    place.setEdge(plan->edges[i]);
    const bool stop = asWaypointEdge(plan->edges[i]) != nullptr;
    place.time = stop ? 0.0f : -1.0f;
    place.fraction = stop ? -1.0f : 0.0f;
  }
  plan->addOrder(new PrioritiseEnemyOrder(enemy->getId(), 1), place, false);
  return true;
}

bool PlanEditor::moveSelectedOrder(bool up) {
  OrderStack* stack = m_place.getStack();
  const Order* order = m_place.getOrder();
  if (stack == nullptr || order == nullptr) return false;
  std::int32_t i = 0;
  while (i < stack->orders.Count() && stack->orders[i] != order) ++i;
  if (i == stack->orders.Count()) return false;
  // Up means a lower index. In a stack of three, order 1 moved down swaps with order 2, while
  // order 0 moved up gives -1 and is refused below.
  const std::int32_t j = up ? i - 1 : i + 1;
  if (j < 0 || j >= stack->orders.Count()) return false;
  stack->swap(i, j);
  return true;
}

namespace {

// The refusals of the planning modes' aim and target edits.
bool mayAim(PlanEditor& editor) {
  // Unlike mayAddOrder, this has no tutorial gate to let an edit through and does not look at the
  // unit's side or whether it is alive. Without a selected unit the edit is allowed.
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || editor.getSelection().plan == nullptr ||
      !manager->checkPlanEditAllowed() || manager->getDisableMostOrders())
    return false;
  const Player* unit = editor.getSelectedPlayer();
  return unit == nullptr || unit->getPlayerData() == nullptr || !unit->getPlayerData()->isHostage;
}

}  // namespace

bool PlanEditor::setAimFromPoint(Order* order, float x, float y) {
  // The type code is what makes the cast below valid.
  if (order == nullptr || order->typeCode != MoveAimDirectionOrder::kTypeCode || !mayAim(*this))
    return false;
  auto* aim = static_cast<MoveAimDirectionOrder*>(order);
  // The aim is stored as an offset from the selected place, not as a map point, and keeps its
  // length: from (10, 20) to (13, 24) it is (3, 4).
  const Vec2 at = m_place.getPosition();
  aim->dirX = x - at.x;
  aim->dirY = y - at.y;
  aim->anchorX = aim->dirX;
  aim->anchorY = aim->dirY;
  return true;
}

bool PlanEditor::setTargetFromPoint(Order* order, float x, float y) {
  if (order == nullptr || !mayAim(*this)) return false;
  order->setAimPoint(x, y);
  return true;
}
