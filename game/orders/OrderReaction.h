// OrderReaction: an event a unit waits for on behalf of an order. When the
// world's reaction check finds it triggered, the order it holds goes on and
// the orders it deferred run as a new plan at the unit's place. Four kinds:
// a unit entering a zone, a zone cleared of enemies, a wait group complete
// and an enemy seen. The unit owns its reactions; a world copy clones them.
#pragma once

#include <cstdint>

#include "game/orders/OrderStack.h"
#include "platform/script/StringTable.h"

class Order;
struct PlanProgress;
class Player;
class SimulationHasher;
class WorldState;

class OrderReaction {
 public:
  // Kinds, as hashed.
  enum Kind : std::int32_t { kZoneEntry = 1, kZoneCleared = 2, kGroupWait = 3, kEnemySeen = 4 };

  explicit OrderReaction(Kind kind) : m_kind(kind) {}
  OrderReaction(const OrderReaction& other);
  OrderReaction& operator=(const OrderReaction&) = delete;
  virtual ~OrderReaction();

  // A copy of the same kind with copies of the deferred orders; it holds the
  // same order, which lives in a plan the copied unit shares.
  virtual OrderReaction* clone() const = 0;
  virtual bool isTriggered(WorldState& world, Player& unit) const = 0;
  virtual void hashFields(SimulationHasher& hasher) const;

  void hash(SimulationHasher& hasher) const;
  Kind getKind() const { return m_kind; }

  // Copies of the orders that followed the reacting one in its stack (owned).
  OrderList orders;
  // The order that holds its plan until the reaction fires, or null.
  Order* waitingOrder = nullptr;

 private:
  Kind m_kind;
};

class ZoneEntryReaction : public OrderReaction {
 public:
  ZoneEntryReaction(std::int32_t unitId, StringTableEntry triggerName, bool mustBeSeen)
      : OrderReaction(kZoneEntry), unitId(unitId), triggerName(triggerName),
        mustBeSeen(mustBeSeen ? 1 : 0) {}
  OrderReaction* clone() const override { return new ZoneEntryReaction(*this); }
  // A unit of another team (or the one named) stands strictly inside the
  // zone and, when it must be seen, some unit of another team than its own sees it.
  bool isTriggered(WorldState& world, Player& unit) const override;
  void hashFields(SimulationHasher& hasher) const override;

  std::int32_t unitId = -1;
  StringTableEntry triggerName = nullptr;
  std::uint8_t mustBeSeen = 0;
};

class ZoneClearedReaction : public OrderReaction {
 public:
  explicit ZoneClearedReaction(StringTableEntry triggerName)
      : OrderReaction(kZoneCleared), triggerName(triggerName) {}
  OrderReaction* clone() const override { return new ZoneClearedReaction(*this); }
  // The zone exists and no unit of another team stands strictly inside it.
  bool isTriggered(WorldState& world, Player& unit) const override;
  void hashFields(SimulationHasher& hasher) const override;

  StringTableEntry triggerName = nullptr;
};

class GroupWaitReaction : public OrderReaction {
 public:
  explicit GroupWaitReaction(std::int32_t group) : OrderReaction(kGroupWait), group(group) {}
  OrderReaction* clone() const override { return new GroupWaitReaction(*this); }
  // The unit's team has no count left for the group.
  bool isTriggered(WorldState& world, Player& unit) const override;
  void hashFields(SimulationHasher& hasher) const override;

  std::int32_t group = 0;
};

class EnemySeenReaction : public OrderReaction {
 public:
  EnemySeenReaction() : OrderReaction(kEnemySeen) {}
  OrderReaction* clone() const override { return new EnemySeenReaction(*this); }
  // The unit saw an enemy in its last tick.
  bool isTriggered(WorldState& world, Player& unit) const override;
};

// Defers the orders after the one being run in its stack into the reaction
// (as copies) and makes the plan step pass over them; false, changing
// nothing, when the order is not found at the record's place.
bool deferRestOfStack(PlanProgress& progress, const Order& order, OrderReaction& reaction);
// The order of the record's plan at the record's place (the one being run), or null.
Order* orderAtProgress(const PlanProgress& progress);
