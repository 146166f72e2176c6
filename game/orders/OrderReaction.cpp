/*
 * Decides when a waiting reaction fires and sets aside the orders that wait with it.
 * deferRestOfStack fills a reaction with clones of the orders behind the running one and moves the
 * progress record past them; isTriggered then tests the world for the event, and hash feeds the
 * reaction to the simulation hasher. Zones are looked up by name at each test, so a reaction keeps
 * no pointer to a zone.
 */
#include "game/orders/OrderReaction.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"

namespace {


// Null stands for no match, no name or no zone of that name alike; the callers treat all three as
// not triggered.
const Trigger* zoneNamed(StringTableEntry name) {
  VorskManager* match = VorskManager::getInstance();
  return match != nullptr && name != nullptr ? match->findTriggerByName(name) : nullptr;
}

bool insideStrictly(const Trigger& zone, const WorldObject& unit) {
  const Vec2 p = unit.getPosition();
  return zone.rect.containsStrictly(p.x, p.y);
}

// Some unit of another team than the one seen sees it.
bool isSeenByOtherTeam(WorldState& world, Player& seen) {
  for (WorldObject* object : world.getUnits()) {
    auto* viewer = static_cast<Player*>(object);
    if (viewer == &seen || viewer->getTeam() == seen.getTeam()) continue;
    if (viewer->canSeeUnitInGameZone(seen)) return true;
  }
  return false;
}

}  // namespace

// The deferred orders are cloned because each reaction deletes its own list; waitingOrder is
// copied as a bare pointer and is not deleted here.
OrderReaction::OrderReaction(const OrderReaction& other)
    : waitingOrder(other.waitingOrder), m_kind(other.m_kind) {
  for (const Order* order : other.orders) orders.PushBack(order->clone());
}

OrderReaction::~OrderReaction() {
  for (Order* order : orders) delete order;
}

// Empty for kinds without data of their own: EnemySeenReaction does not override it and is told
// apart by the kind hashed before.
void OrderReaction::hashFields(SimulationHasher&) const {}

void OrderReaction::hash(SimulationHasher& hasher) const {
  hasher.addI32(m_kind);
  // The held order is only ever compared, never read: its plan may be gone.
  hasher.addBool(waitingOrder != nullptr);
  // The count goes in before the codes, so the hasher gets the length of the list as well as its
  // contents.
  hasher.addCount(static_cast<std::size_t>(orders.Count()));
  for (const Order* order : orders) hasher.addI32(order->typeCode);
  hashFields(hasher);
}

bool ZoneEntryReaction::isTriggered(WorldState& world, Player& unit) const {
  const Trigger* zone = zoneNamed(triggerName);
  if (zone == nullptr) return false;
  // With a named unit its team does not matter, so even a unit of the waiting unit's own team can
  // trigger this. With -1, units of the waiting unit's team are skipped below.
  if (unitId != -1) {
    auto* named = static_cast<Player*>(world.getUnitById(unitId));
    return named != nullptr && insideStrictly(*zone, *named) &&
           (mustBeSeen == 0 || isSeenByOtherTeam(world, *named));
  }
  for (WorldObject* object : world.getUnits()) {
    auto* other = static_cast<Player*>(object);
    if (other->getTeam() == unit.getTeam() || !insideStrictly(*zone, *other)) continue;
    if (mustBeSeen == 0 || isSeenByOtherTeam(world, *other)) return true;
  }
  return false;
}

void ZoneEntryReaction::hashFields(SimulationHasher& hasher) const {
  hasher.addI32(unitId);
  hasher.addName(triggerName);
  hasher.addByte(mustBeSeen);
}

bool ZoneClearedReaction::isTriggered(WorldState& world, Player& unit) const {
  const Trigger* zone = zoneNamed(triggerName);
  // A missing zone must not count as cleared, or the loop below would find nobody in it and
  // release the waiting order at once.
  if (zone == nullptr) return false;
  for (const WorldObject* other : world.getUnits()) {
    if (other->getTeam() != unit.getTeam() && insideStrictly(*zone, *other)) return false;
  }
  return true;
}

void ZoneClearedReaction::hashFields(SimulationHasher& hasher) const {
  hasher.addName(triggerName);
}

bool GroupWaitReaction::isTriggered(WorldState& world, Player& unit) const {
  return world.getZoneUseCount(group, unit.getTeam()) == 0;
}

void GroupWaitReaction::hashFields(SimulationHasher& hasher) const {
  hasher.addI32(group);
}

bool EnemySeenReaction::isTriggered(WorldState&, Player& unit) const {
  return unit.seesEnemy != 0;
}

// The record's stack and order indices name the last ones finished, so the current ones lie one
// further. With stackIndex -1 and orderIndex 0 this gives the second order of the first stack.
Order* orderAtProgress(const PlanProgress& progress) {
  const Plan* plan = progress.plan;
  if (plan == nullptr || progress.edgeIndex < 0 || progress.edgeIndex >= plan->edges.Count())
    return nullptr;
  const PlanEdge* edge = plan->edges[progress.edgeIndex];
  const std::int32_t s = progress.stackIndex + 1;
  if (s < 0 || s >= edge->stacks.Count()) return nullptr;
  const OrderStack* stack = edge->stacks[s];
  const std::int32_t o = progress.orderIndex + 1;
  if (o < 0 || o >= stack->orders.Count()) return nullptr;
  return stack->orders[o];
}

bool deferRestOfStack(PlanProgress& progress, const Order& order, OrderReaction& reaction) {
  // Compares addresses, so a clone of the running order does not match. Success also proves the
  // plan, edge and stack indices that the next line uses unchecked.
  if (orderAtProgress(progress) != &order) return false;
  const OrderStack* stack = progress.plan->edges[progress.edgeIndex]->stacks[progress.stackIndex + 1];
  for (std::int32_t j = progress.orderIndex + 2; j < stack->orders.Count(); ++j)
    reaction.orders.PushBack(stack->orders[j]->clone());
  // Marks the last order as finished, so none is left at the record's place. In a stack of 4 with
  // orderIndex 0, order 1 is running, orders 2 and 3 are cloned and orderIndex becomes 3.
  progress.orderIndex = stack->orders.Count() - 1;
  progress.stepStopped = 1;
  return true;
}
