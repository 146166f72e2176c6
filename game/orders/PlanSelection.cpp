/*
 * Binds a selection's weak references to plan objects and keeps its kind in step with them. The
 * constructor makes the selection the watcher of each reference, so a target's death arrives in
 * OnRefCleared, which runs validate. The setters, apart from setPlan, run the same check after
 * changing a reference.
 */
#include "game/orders/PlanSelection.h"

#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/Waypoint.h"
#include "game/units/Player.h"

PlanSelection::PlanSelection() {
  for (qvl::Ref_c* slot : {&plan, &edge, &stack, &order, &unit, &waypoint, &extra}) {
    slot->SetWatcher(this);
  }
}

void PlanSelection::assign(const PlanSelection& other) {
  if (this == &other) return;
  flag = other.flag;
  time = other.time;
  fraction = other.fraction;
  plan.Set(other.plan.GetList());
  edge.Set(other.edge.GetList());
  stack.Set(other.stack.GetList());
  order.Set(other.order.GetList());
  unit.Set(other.unit.GetList());
  waypoint.Set(other.waypoint.GetList());
  extra.Set(other.extra.GetList());
  // The kind is copied as it stands, without a validate call, after the references it depends on.
  kind = other.kind;
}

void PlanSelection::clear() {
  for (qvl::Ref_c* slot : {&plan, &edge, &stack, &order, &unit, &waypoint, &extra}) {
    slot->Reset();
  }
  flag = 0;
  time = 0.0f;
  fraction = 0.0f;
  kind = kNothing;
}

// No kind depends on the plan reference, so there is nothing to validate.
void PlanSelection::setPlan(Plan* target) {
  plan.Set(target != nullptr ? &target->refList() : nullptr);
}

void PlanSelection::setEdge(PlanEdge* target) {
  edge.Set(target != nullptr ? &target->refList() : nullptr);
  validate();
}

void PlanSelection::setStack(OrderStack* target) {
  stack.Set(target != nullptr ? &target->refList() : nullptr);
  validate();
}

void PlanSelection::setOrder(Order* target) {
  order.Set(target != nullptr ? &target->refList() : nullptr);
  validate();
}

void PlanSelection::setPathPoint(Waypoint* target) {
  waypoint.Set(target != nullptr ? &target->refList() : nullptr);
  validate();
}

void PlanSelection::setUnit(Player* target) {
  unit.Set(target != nullptr ? &target->refList() : nullptr);
  validate();
}

void PlanSelection::validate() {
  switch (kind) {
    case kUnit:
      if (!unit.IsSet()) kind = kNothing;
      break;
    case kWaypoint:
      if (!waypoint.IsSet()) kind = kNothing;
      break;
    case kEdge:
      if (!edge.IsSet()) kind = kNothing;
      break;
    case kStackOrOrder:
      // Either reference keeps this kind alive, so a caller that empties both loses it at the
      // second setter, not the first.
      if (!order.IsSet() && !stack.IsSet()) kind = kNothing;
      break;
    default:
      break;
  }
}

std::int32_t PlanSelection::getEdgeIndex() const {
  const Plan* selected = getPlan();
  const PlanEdge* selectedEdge = getEdge();
  if (selected == nullptr || selectedEdge == nullptr) return -1;
  for (std::int32_t i = 0; i < selected->edges.Count(); ++i) {
    if (selected->edges[i] == selectedEdge) return i;
  }
  return -1;
}

// Which reference emptied does not matter, since validate looks at the one the current kind needs.
void PlanSelection::OnRefCleared(qvl::Ref_c*) {
  validate();
}
