// Following a plan: the start of a unit's plan and its step per tick.
#include "game/encounter/WorldObject.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/SpawnerOrder.h"
#include "game/units/Player.h"

void Plan::start(PlanProgress& progress) {
  if (edges.IsEmpty()) return;
  VorskManager* manager = VorskManager::getInstance();
  auto* unit = manager != nullptr ? dynamic_cast<Player*>(manager->getUnitById(progress.unitId))
                                  : nullptr;
  if (unit == nullptr) return;
  unit->moving = 0;
  if (isSplit == 0) {
    const Waypoint& first = edges[0]->getStartWaypoint();
    unit->setPosition(first.x, first.y);
  }
}

// The edges' execute steps come with the order execution; until then a unit
// stays where its plan started it.
void Plan::step(PlanProgress& /*progress*/) {}

SpawnerOrder* Plan::getLeadingSpawnerOrder() const {
  if (edges.IsEmpty() || edges[0]->stacks.IsEmpty()) return nullptr;
  const OrderStack* stack = edges[0]->stacks[0];
  if (stack->orders.IsEmpty()) return nullptr;
  Order* order = stack->orders[0];
  if (order->typeCode != SpawnerOrder::kTypeCode) return nullptr;
  return dynamic_cast<SpawnerOrder*>(order);
}
