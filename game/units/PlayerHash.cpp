// The unit's part of the world's state hash: what decides how the unit plays
// on. The plans are hashed by their contents and the progress records by
// their values, never by address or by a process-wide id.
#include "game/encounter/SimulationHasher.h"
#include "game/orders/Order.h"
#include "game/orders/OrderReaction.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"
#include "game/units/PlayerFields.h"

namespace {

// Each list's count goes in before its elements, so that the boundaries between edges, stacks and
// orders count too: stacks holding 2 and 1 orders feed a different sequence than stacks holding 1
// and 2.
void hashPlan(SimulationHasher& hasher, const Plan& plan) {
  hasher.addI32(plan.team);
  hasher.addByte(plan.isSplit);
  hasher.addByte(plan.returnWhenDone);
  hasher.addByte(plan.onLose);
  hasher.addByte(plan.onHear);
  hasher.addByte(plan.outOfRange);
  hasher.addI32(plan.reactionSourceId);
  hasher.addCount(static_cast<std::size_t>(plan.edges.Count()));
  for (const PlanEdge* edge : plan.edges) {
    hasher.addI32(edge->kind);
    hasher.addCount(static_cast<std::size_t>(edge->stacks.Count()));
    for (const OrderStack* stack : edge->stacks) {
      hasher.addFloat(stack->pathFraction);
      hasher.addFloat(stack->waitTime);
      hasher.addCount(static_cast<std::size_t>(stack->orders.Count()));
      for (const Order* order : stack->orders) {
        hasher.addI32(order->typeCode);
        hasher.addByte(order->waiting);
      }
    }
  }
}

void hashProgress(SimulationHasher& hasher, const PlanProgress& progress) {
  hasher.addI32(progress.unitId);
  hasher.addI32(progress.edgeIndex);
  hasher.addFloat(progress.time);
  hasher.addFloat(progress.fraction);
  hasher.addI32(progress.stackIndex);
  hasher.addI32(progress.orderIndex);
  hasher.addByte(progress.waiting);
  // Records just whether an order is being waited on, since the pointer's own value would differ
  // from one run to the next.
  hasher.addBool(progress.waitingOrder != nullptr);
  hasher.addByte(progress.firstStep);
  hasher.addByte(progress.finished);
  hasher.addByte(progress.switchRequested);
  hasher.addByte(progress.planPushed);
  hasher.addByte(progress.stepStopped);
  hasher.addCount(static_cast<std::size_t>(progress.buffer.Count()));
  for (std::uint8_t byte : progress.buffer) hasher.addByte(byte);
}

// Hashes each field of the record that its description names as simulated,
// by the field's type.
template <class Record>
class FieldHash {
 public:
  // Keeps references to both arguments, so the object must not outlive the hasher or the record.
  FieldHash(SimulationHasher& hasher, const Record& record) : m_hasher(hasher), m_record(record) {}

  // Owner is deduced separately from Record because a pointer to a member inherited from a base
  // class names that base, and it still applies to m_record.
  template <class Owner, class T>
  void simulated(T Owner::*field) {
    hashField(m_record.*field);
  }
  // Takes the field so that describeFields can name it, but adds nothing to the hash; perObject
  // does the same.
  template <class Owner, class T>
  void copied(T Owner::* /*field*/) {}
  template <class Owner, class T>
  void perObject(T Owner::* /*field*/) {}

 private:
  // Overload resolution picks how a value is hashed, so a field described as simulated needs a
  // type that one of these overloads accepts.
  void hashField(std::uint8_t value) { m_hasher.addByte(value); }
  void hashField(std::int32_t value) { m_hasher.addI32(value); }
  void hashField(float value) { m_hasher.addFloat(value); }
  void hashField(StringTableEntry name) { m_hasher.addName(name); }
  // The reaction is dereferenced without a test; Player::addReaction keeps null pointers out of
  // the list.
  void hashField(const OrderReaction* reaction) { reaction->hash(m_hasher); }
  // A look point describes its own fields, so a nested FieldHash walks them in the same way as the
  // player's.
  void hashField(const Player::LookPoint& point) {
    FieldHash<Player::LookPoint> hash(m_hasher, point);
    Player::LookPoint::describeFields(hash);
  }
  // The order of the elements matters: two look points that have swapped places give another
  // sequence.
  template <class T>
  void hashField(const qvl::Vector_c<T>& values) {
    m_hasher.addCount(static_cast<std::size_t>(values.Count()));
    for (const T& value : values) hashField(value);
  }
  // A plan and its progress share an index, so each pair is hashed together.
  void hashField(const PlanList& plans) {
    m_hasher.addCount(static_cast<std::size_t>(plans.count()));
    for (std::int32_t i = 0; i < plans.count(); ++i) {
      hashPlan(m_hasher, *plans.planAt(i));
      hashProgress(m_hasher, *plans.progressAt(i));
    }
  }

  SimulationHasher& m_hasher;
  const Record& m_record;
};

}  // namespace

// describeFields calls back into the FieldHash for each field, and the order of those calls is the
// order of the hash input. Reordering the descriptions therefore changes the result even when the
// state is equal.
void Player::hashSimulationState(SimulationHasher& hasher) const {
  FieldHash<Player> hash(hasher, *this);
  describeFields(hash);
}
