// PlanSelection: a place in a plan, or an object of it (a unit, a waypoint,
// an edge, an order stack or an order), held through weak references. When a
// referenced object dies its reference empties and the consistency rule runs
// at once, so the kind never names an object that is gone.
#pragma once

#include <cstdint>

#include "engine/core/memory/Ref.h"
#include "game/encounter/PlaneTypes.h"

class Plan;
class PlanEdge;
class OrderStack;
class Order;
class Player;
class Waypoint;

class PlanSelection final : private qvl::RefWatcher_c {
 public:
  // Kinds.
  static constexpr std::int32_t kNothing = 0;
  static constexpr std::int32_t kUnit = 1;
  static constexpr std::int32_t kWaypoint = 2;
  static constexpr std::int32_t kEdge = 3;
  static constexpr std::int32_t kStackOrOrder = 4;

  PlanSelection();
  PlanSelection(const PlanSelection&) = delete;
  PlanSelection& operator=(const PlanSelection&) = delete;
  ~PlanSelection() = default;

  // Copies every field; each reference registers with its target.
  void assign(const PlanSelection& other);
  // Releases every reference; the flag, time, fraction and kind become 0.
  void clear();
  // Each sets one reference and applies the rule; setPlan changes no kind.
  void setPlan(Plan* target);
  void setEdge(PlanEdge* target);
  void setStack(OrderStack* target);
  void setOrder(Order* target);
  void setPathPoint(Waypoint* target);
  void setUnit(Player* target);
  // The rule: a kind falls to 0 when the reference it needs is empty (kind 4
  // needs an order or a stack).
  void validate();
  // The index of the edge in the plan's edges; -1 when either is missing or
  // the edge is not in the plan.
  std::int32_t getEdgeIndex() const;

  // The selected place on the map: the waypoint of a waypoint edge, or the
  // point at the fraction of a path edge (first raised to range[0], then
  // lowered to range[1], when a range is given); (0, 0) without an edge.
  Vec2 getPosition(const float* range = nullptr) const;
  // The end of the plan: its last edge at its waiting time, with the last
  // stack (and its last order) when that stack fires then.
  void selectPlanEnd(Plan* target);
  // On the same live plan: a place on an earlier edge, or earlier on the
  // same edge (by order within one stack, else by time or fraction).
  bool isBefore(const PlanSelection& other) const;

  Plan* getPlan() const { return static_cast<Plan*>(plan.GetTarget()); }
  PlanEdge* getEdge() const { return static_cast<PlanEdge*>(edge.GetTarget()); }
  OrderStack* getStack() const { return static_cast<OrderStack*>(stack.GetTarget()); }
  Order* getOrder() const { return static_cast<Order*>(order.GetTarget()); }
  Waypoint* getWaypoint() const { return static_cast<Waypoint*>(waypoint.GetTarget()); }
  Player* getUnit() const { return static_cast<Player*>(unit.GetTarget()); }

  std::uint8_t flag = 0;
  float time = 0.0f;      // ms on a waypoint edge
  float fraction = 0.0f;  // along a path edge
  qvl::Ref_c plan;
  qvl::Ref_c edge;
  qvl::Ref_c stack;
  qvl::Ref_c order;
  qvl::Ref_c unit;
  qvl::Ref_c waypoint;
  qvl::Ref_c extra;
  std::int32_t kind = kNothing;

 private:
  void OnRefCleared(qvl::Ref_c* slot) override;
};
