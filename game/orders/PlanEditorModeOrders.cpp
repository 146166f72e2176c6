// The plan editor's order adders that the planning modes share with the
// scripts' adders: stance, aim and sight-rule orders that the modes mark as
// added by themselves (the scripts' adders pass not), and the orders only the
// modes place (the second move-aim order, a targeting reset, and indirect
// fire after the last order of the selected stack).
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEditor.h"

namespace {

// The tutorial's script globals that let an order through while most
// orders are disabled.
constexpr char kAllowMoveAim[] = "$tutAllowMA";
constexpr char kAllowCancelMoveAim[] = "$tutAllowCMA";
constexpr char kAllowEOS[] = "$tutAllowEOS";
constexpr char kAllowCOS[] = "$tutAllowCOS";

Order* marked(Order* order, bool autoAdded) {
  order->autoAdded = autoAdded ? 1 : 0;
  return order;
}

}  // namespace

bool PlanEditor::addCancelMoveAimOrder(bool autoAdded) {
  return mayAddOrder("addCancelMoveAimOrder", OrderRules{false, true, kAllowCancelMoveAim}) &&
         placeOrder(marked(new CancelMoveAimOrder(), autoAdded));
}

bool PlanEditor::addDuckOrder(bool autoAdded) {
  return mayAddOrder("addDuckOrder", OrderRules{}) &&
         placeOrder(marked(new DuckOrder(), autoAdded));
}

bool PlanEditor::addStandOrder(bool autoAdded) {
  return mayAddOrder("addStandOrder", OrderRules{}) &&
         placeOrder(marked(new StandOrder(), autoAdded));
}

// A unit whose type continues on sight by itself takes neither sight rule.
bool PlanEditor::addEOSOrder(bool autoAdded) {
  return mayAddOrder("addEOSOrder", OrderRules{false, true, kAllowEOS}) &&
         !selectedUnitHasAutoCOS() && placeOrder(marked(new EOSOrder(), autoAdded));
}

bool PlanEditor::addCOSOrder(bool autoAdded) {
  return mayAddOrder("addCOSOrder", OrderRules{false, false, kAllowCOS}) &&
         !selectedUnitHasAutoCOS() && placeOrder(marked(new COSOrder(), autoAdded));
}

bool PlanEditor::addMoveAimOrder2(float x, float y) {
  return mayAddOrder("addMoveAimOrder2", OrderRules{false, true, nullptr}) &&
         placeOrder(new MoveAimOrder2(x, y, true));
}

bool PlanEditor::addResetTargetingOrder() {
  return mayAddOrder("addResetTargetingOrder", OrderRules{}) &&
         placeOrder(new ResetTargetingOrder());
}

bool PlanEditor::addIndirectFireOrder(float x, float y) {
  if (!mayAddOrder("addIndirectFireOrder", OrderRules{false, false, kAllowMoveAim})) return false;
  // The shot follows everything the selected stack does.
  if (OrderStack* stack = m_place.getStack(); stack != nullptr && !stack->orders.IsEmpty())
    m_place.setOrder(stack->orders.Back());
  return placeOrder(new IndirectFireOrder(x, y));
}
