// The gate every plan edit passes: edits are refused while orders are
// disabled, on a unit a cannot-select order has locked, on a plan that locks
// its unit from a later time, on a plan that
// does not end at a waypoint, away from the turn start (which the gate then
// seeks), on a split of an earlier turn and on a hostage that may not move.
#include "game/encounter/WorldObject.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/UnitStateOrders.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

namespace {

// A cannot-select order that runs after the turn start: one that lies after
// the plan's turn boundary (the place the unit holds at the turn start), or
// any one of a plan without a boundary, whose every order is of this turn.
// The time compared is the plan's own playback time, never the wall clock.
bool holdsLaterCannotSelect(const Plan& plan, float turnStart) {
  const Order* boundary = plan.turnBoundary.getOrder();
  bool afterBoundary = boundary == nullptr || turnStart == 0.0f;
  for (const PlanEdge* edge : plan.edges) {
    for (const OrderStack* stack : edge->stacks) {
      for (const Order* order : stack->orders) {
        if (order == boundary) afterBoundary = true;
        if (afterBoundary && order->typeCode == CannotSelectOrder::kTypeCode) return true;
      }
    }
  }
  return false;
}

}  // namespace

bool VorskManager::checkPlanEditAllowed() {
  if (m_disableOrders || m_planEditor == nullptr) return false;
  const Player* unit = m_planEditor->getSelectedPlayer();
  if (unit != nullptr && !unit->isPlannable()) return false;
  Plan* plan = m_planEditor->getSelection().plan;
  if (plan == nullptr || plan->edges.IsEmpty()) return false;
  if (holdsLaterCannotSelect(*plan, turnStartTime)) return false;
  if (asWaypointEdge(plan->edges.Back()) == nullptr) {
    Con::executef("EdgesError");
    return false;
  }
  pause();
  if (playbackTime != turnStartTime) {
    // The seek replaces the current world and its units: the editor keeps
    // the same unit, found again by its id in the new world.
    PlanEditor::Selection selection = m_planEditor->getSelection();
    const WorldObject* selected = selection.unit;
    const std::int32_t unitId = selected != nullptr ? selected->getId() : -1;
    goToTurnStart();
    if (selected != nullptr) {
      selection.unit = getUnitById(unitId);
      m_planEditor->select(selection);
    }
    return false;
  }
  if (plan->turnCreated != -1.0f && plan->turnCreated != turnStartTime) {
    Con::executef("MessageBoxOK", "Cannot alter split",
                  "You cannot edit a split which you created in a previous turn.");
    return false;
  }
  // An edit of the first plan never lands on the part the unit has already
  // walked: a place there moves to the unit's progress point. A place at or
  // after it (a waypoint just added, say) stays where the player put it.
  if (unit != nullptr && plan == unit->getFirstPlan()) m_planEditor->anchorAtUnitProgress(true);
  if (!m_singlePlayer && turnStartTime > playbackTime) return false;
  return PlanEditor::getHostageMoveState(m_planEditor->getSelectedPlayer()) <= 0;
}
