// WorldState::checkReactions: once per world step, before the plan steps,
// every living unit's pending reactions are tested in order; a triggered one
// lets its held order go on, starts the orders it deferred as a plan at the
// unit's place, and is removed. A reaction fires once.
#include "game/encounter/WorldState.h"
#include "game/orders/Order.h"
#include "game/orders/OrderReaction.h"
#include "game/units/Player.h"

void WorldState::checkReactions() {
  const std::size_t unitCount = m_units.size();
  for (std::size_t i = 0; i < unitCount && i < m_units.size(); ++i) {
    auto* unit = dynamic_cast<Player*>(m_units[i]);
    if (unit == nullptr || unit->alive == 0 || unit->reactions.IsEmpty()) continue;
    qvl::Vector_c<OrderReaction*> fired;
    for (std::int32_t r = 0; r < unit->reactions.Count(); ++r) {
      OrderReaction* reaction = unit->reactions[r];
      if (!reaction->isTriggered(*this, *unit)) continue;
      if (!reaction->orders.IsEmpty()) unit->pushOrderPlan(reaction->orders);
      fired.PushBack(reaction);
    }
    for (OrderReaction* reaction : fired) unit->removeReaction(reaction);
  }
}
