// Wait groups: per team, how many counting zone-watch orders of the team's
// units' plans belong to each group. The counts are taken when the match
// starts and then only lowered, as the orders run and their units die, so
// that a group's waiters go on once every counting member has arrived.
#include "game/encounter/WorldState.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/units/Player.h"

namespace {

bool isTeam(int team) {
  return team >= 0 && team <= 2;
}

}  // namespace

void WorldState::rebuildZoneUseCounts(int team) {
  if (!isTeam(team)) return;
  zoneUseCounts[static_cast<std::size_t>(team)].clear();
  for (const WorldObject* object : m_units) {
    const auto* unit = dynamic_cast<const Player*>(object);
    if (unit == nullptr || unit->getTeam() != team) continue;
    for (std::int32_t p = 0; p < unit->plans.count(); ++p) {
      for (const PlanEdge* edge : unit->plans.planAt(p)->edges) {
        for (const OrderStack* stack : edge->stacks) {
          for (const Order* order : stack->orders) {
            if (order->typeCode != TAWOrder::kTypeCode) continue;
            const auto* watch = dynamic_cast<const TAWOrder*>(order);
            if (watch != nullptr && watch->counts) addZoneUse(watch->group, team);
          }
        }
      }
    }
  }
}

void WorldState::rebuildBothZoneUseCounts() {
  rebuildZoneUseCounts(1);
  rebuildZoneUseCounts(2);
}

void WorldState::addZoneUse(std::int32_t group, int team) {
  if (!isTeam(team)) return;
  std::vector<ZoneUseCount>& uses = zoneUseCounts[static_cast<std::size_t>(team)];
  for (ZoneUseCount& use : uses) {
    if (use.group == group) {
      ++use.count;
      return;
    }
  }
  uses.push_back(ZoneUseCount{group, 1});
}

void WorldState::releaseZoneUse(const TAWOrder& order, int team) {
  if (!isTeam(team)) return;
  for (ZoneUseCount& use : zoneUseCounts[static_cast<std::size_t>(team)]) {
    if (use.group == order.group) {
      --use.count;
      return;
    }
  }
}

std::int32_t WorldState::getZoneUseCount(std::int32_t group, int team) const {
  if (!isTeam(team)) return 0;
  for (const ZoneUseCount& use : zoneUseCounts[static_cast<std::size_t>(team)]) {
    if (use.group == group) return use.count;
  }
  return 0;
}

bool WorldState::isZoneUnused(std::int32_t group, int team) const {
  return getZoneUseCount(group, team) == 0;
}
