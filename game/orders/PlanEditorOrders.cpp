// The plan editor's order placement: the checks every order adder makes
// and the placing of the order at the selection.
#include <string>

#include "game/match/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/ConsoleVariables.h"

bool PlanEditor::mayAddOrder(const char* function, const OrderRules& rules) {
  VorskManager* manager = VorskManager::getInstance();
  Plan* plan = m_current.plan;
  if (manager == nullptr || plan == nullptr) return false;
  if (rules.needsEdge && m_place.getEdge() == nullptr) return false;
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
  if (manager->getDisableMostOrders() &&
      (rules.tutorialGate == nullptr || !Con::getBoolVariable(rules.tutorialGate)))
    return false;
  return true;
}

bool PlanEditor::placeOrder(Order* order) {
  Plan* plan = m_current.plan;
  if (order == nullptr) return false;
  if (plan == nullptr) {
    delete order;
    return false;
  }
  // The plan makes a new record of the place of every order it places.
  const PlanSelection* before = m_lastAdded.get();
  plan->addOrder(order, m_place, false);
  if (m_lastAdded.get() == before) return false;
  adoptLastAdded();
  return true;
}

bool PlanEditor::selectedUnitHasAutoCOS() const {
  const Player* unit = getSelectedPlayer();
  return unit != nullptr && unit->getPlayerData() != nullptr && unit->getPlayerData()->autoCOS;
}
