// PlanEdge: one step of a plan, standing at a waypoint (WaypointEdge, kind 0)
// or walking from one waypoint to the next (PathEdge, kind 1). An edge owns
// its order stacks, kept in firing order. Its record is the body of the kind
// followed by the order-stack block.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "game/orders/OrderStack.h"
#include "game/orders/TypedRecord.h"
#include "game/orders/Waypoint.h"

namespace qvl {
class BinaryWriter_c;
}
class PlanRecordReader;
struct PlanProgress;

// An order found on an edge, with the stack that holds it.
struct OrderInStack {
  Order* order;
  OrderStack* stack;
};
using OrderInStackList = qvl::Vector_c<OrderInStack>;

class PlanEdge : public TypedRecord {
  DECLARE_RECORD_CLASS(PlanEdge)

 public:
  // Kinds, as stored in files.
  static constexpr std::int32_t kWaypointKind = 0;
  static constexpr std::int32_t kPathKind = 1;

  explicit PlanEdge(std::int32_t edgeKind) : kind(edgeKind) {}
  PlanEdge(const PlanEdge&) = delete;
  PlanEdge& operator=(const PlanEdge&) = delete;
  ~PlanEdge() override;

  // The stream form: the body, then the stack block.
  bool saveTo(qvl::Stream_c* stream) const override;
  bool loadFrom(qvl::Stream_c* stream, std::int32_t version) override;
  virtual void writeBody(qvl::BinaryWriter_c& writer) const = 0;
  virtual bool readBody(PlanRecordReader& reader) = 0;

  virtual Waypoint& getStartWaypoint() = 0;
  virtual Waypoint& getEndWaypoint() = 0;
  // Copy the position and state of w (not its identity) and mark the change.
  virtual void setStartWaypoint(const Waypoint& w) = 0;
  virtual void setEndWaypoint(const Waypoint& w) = 0;
  // A new edge of the same kind with the same positions, states, serials and
  // stacks (every order cloned).
  virtual PlanEdge* clone() const = 0;
  // Where a stack of this edge stands on the map.
  virtual void getStackPlace(const OrderStack& stack, float& x, float& y) const = 0;

  // Following the edge (PlanFollowing.cpp): one step, true when the edge is
  // finished; entering it afresh; taking it up again after a plan above it
  // went, keeping the record's place.
  virtual bool executeStep(PlanProgress& progress) = 0;
  virtual void onEnter(PlanProgress& progress) = 0;
  virtual void onResume(PlanProgress& progress) = 0;

  void writeOrderStacks(qvl::BinaryWriter_c& writer) const;
  // Replaces the edge's stacks by the ones read; false on the first failure,
  // with the edge left without stacks.
  bool readOrderStacks(PlanRecordReader& reader);
  // Tells every order of the stack where the stack stands.
  void placeStackOrders(OrderStack& stack) const;

  void deleteAllStacks();
  // From the stack after the progress record's stackIndex (from the first
  // without a record): deletes the orders that were not added automatically,
  // from the last back to a turn-boundary order; emptied stacks go.
  void removeUserOrdersAfter(const PlanProgress* progress);
  // The orders of the given codes (-1 for an unused slot), latest first, up to
  // the first turn-boundary order that is not among them.
  void collectOrdersOfTypes(OrderInStackList& list, std::int32_t a, std::int32_t b, std::int32_t c,
                            std::int32_t d) const;
  Order* findLastOrderOfTypes(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) const;
  OrderInStack findLastOrderOfTypesWithStack(std::int32_t a, std::int32_t b, std::int32_t c,
                                             std::int32_t d) const;

  std::int32_t kind;
  float spareFloat = 1.0f;
  std::int32_t spareInt = 0;
  qvl::Vector_c<OrderStack*> stacks;

 protected:
  // Copies every stack of other into this edge.
  void cloneStacksFrom(const PlanEdge& other);
  // The order the record waits on goes on; false while it is not done.
  bool continueWaitingOrder(PlanProgress& progress);
  // Runs the orders of the stacks after the record's last finished stack
  // while reached says a stack's place is reached; false when the step must
  // end there (an order waits, stopped the step, or changed the plan stack).
  template <typename Reached>
  bool runReachedStacks(PlanProgress& progress, Reached reached);
};

// The edge itself when it is of that kind, else null.
class WaypointEdge;
class PathEdge;
WaypointEdge* asWaypointEdge(PlanEdge* edge);
const WaypointEdge* asWaypointEdge(const PlanEdge* edge);
PathEdge* asPathEdge(PlanEdge* edge);
const PathEdge* asPathEdge(const PlanEdge* edge);
