// The place the plan editor's selection names inside its plan: a waypoint,
// an edge (with the fraction along a path edge), or a stack and one of its
// orders. The place is held by weak references beside the selected plan and
// unit, and follows them: a new plan or unit starts with no place.
#include <cmath>

#include "game/campaign/TutorialManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/units/Player.h"

void PlanEditor::select(const Selection& selection) {
  const bool samePlan = selection.plan == m_current.plan;
  m_current = selection;
  if (!samePlan) {
    m_place.clear();
    m_place.setPlan(selection.plan);
  }
  m_place.setUnit(getSelectedPlayer());
}

namespace {

// Whether the place lies before the anchor: on no edge, on an earlier edge,
// or earlier along the same path edge. A place on the anchor's waypoint edge
// is not before it: the unit stands there and its orders may still change.
bool liesBefore(const PlanSelection& place, const PlanSelection& anchor) {
  const std::int32_t edge = place.getEdgeIndex();
  const std::int32_t anchorEdge = anchor.getEdgeIndex();
  if (edge < 0) return true;
  if (edge != anchorEdge) return edge < anchorEdge;
  return asPathEdge(place.getEdge()) != nullptr && place.fraction < anchor.fraction;
}

// The tutorial event of a selected waypoint.
constexpr std::int32_t kEventWaypointSelected = 34;

}  // namespace

void PlanEditor::anchorAtUnitProgress(bool onlyBehind) {
  Plan* plan = m_current.plan;
  const Player* unit = getSelectedPlayer();
  const PlanProgress* progress = unit != nullptr ? unit->findPlanProgress(plan) : nullptr;
  if (plan == nullptr || progress == nullptr) return;
  PlanSelection anchor;
  anchor.setPlan(plan);
  plan->selectEdgeAtProgress(*progress, anchor);
  if (anchor.getEdge() == nullptr || (onlyBehind && !liesBefore(m_place, anchor))) return;
  m_place.setPathPoint(nullptr);
  m_place.setPlan(plan);
  m_place.setEdge(anchor.getEdge());
  m_place.setStack(nullptr);
  m_place.setOrder(nullptr);
  m_place.time = anchor.time;
  m_place.fraction = anchor.fraction;
  m_place.kind = PlanSelection::kEdge;
}

void PlanEditor::clearSelection() {
  m_current = Selection{};
  m_place.clear();
}

void PlanEditor::selectWaypoint(Waypoint* waypoint, Plan* plan, PlanEdge* edge) {
  if (plan != m_current.plan) {
    Selection selection = m_current;
    selection.plan = plan;
    select(selection);
  }
  m_place.setStack(nullptr);
  m_place.setOrder(nullptr);
  m_place.setPlan(plan);
  m_place.setEdge(edge);
  m_place.setPathPoint(waypoint);
  m_place.kind = waypoint != nullptr ? PlanSelection::kWaypoint : PlanSelection::kNothing;
  if (waypoint == nullptr) return;
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventAtPosition(kEventWaypointSelected, waypoint->x, waypoint->y);
}

void PlanEditor::selectEdge(Plan* plan, PlanEdge* edge, const Vec2* point) {
  if (plan != m_current.plan) {
    Selection selection = m_current;
    selection.plan = plan;
    select(selection);
  }
  m_place.setPlan(plan);
  m_place.setEdge(edge);
  m_place.setStack(nullptr);
  m_place.setOrder(nullptr);
  m_place.setPathPoint(nullptr);
  m_place.kind = edge != nullptr ? PlanSelection::kEdge : PlanSelection::kNothing;
  const PathEdge* path = edge != nullptr ? asPathEdge(edge) : nullptr;
  if (path == nullptr) {
    m_place.time = 0.0f;
    m_place.fraction = -1.0f;
    return;
  }
  m_place.time = -1.0f;
  const float dx = path->end.x - path->start.x;
  const float dy = path->end.y - path->start.y;
  const float lengthSq = dx * dx + dy * dy;
  if (lengthSq <= 0.0f) {
    m_place.fraction = 1.0f;
    return;
  }
  const Vec2 at = point != nullptr ? *point : Vec2{path->start.x, path->start.y};
  float t = ((at.x - path->start.x) * dx + (at.y - path->start.y) * dy) / lengthSq;
  t = std::fmin(std::fmax(t, 0.0f), 1.0f);
  m_place.fraction = t;
}

void PlanEditor::selectOrder(OrderStack* stack, Order* order) {
  m_place.setStack(stack);
  m_place.setOrder(order);
  m_place.flag = 1;
  m_place.kind = PlanSelection::kStackOrOrder;
  m_place.validate();
  const PlanEdge* edge = m_place.getEdge();
  if (edge != nullptr && asPathEdge(edge) != nullptr) {
    m_place.time = -1.0f;
    m_place.fraction = stack != nullptr ? stack->pathFraction : 0.0f;
  } else {
    m_place.time = 0.0f;
    m_place.fraction = -1.0f;
  }
}

void PlanEditor::selectIndivEdge(std::int32_t indivId) {
  Plan* plan = m_current.plan;
  if (plan == nullptr || indivId < 0 || indivId >= plan->edges.Count()) return;
  PlanEdge* edge = plan->edges[indivId];
  m_place.setEdge(edge);
  m_place.time = 0.0f;
  m_place.fraction = 0.0f;
  OrderStack* stack = edge->stacks.IsEmpty() ? nullptr : edge->stacks[0];
  const bool hasOrders = stack != nullptr && !stack->orders.IsEmpty();
  m_place.setStack(hasOrders ? stack : nullptr);
  m_place.setOrder(hasOrders ? stack->orders[0] : nullptr);
}

void PlanEditor::adoptLastAdded() {
  if (m_lastAdded == nullptr) return;
  m_place.assign(*m_lastAdded);
  m_current.plan = m_place.getPlan();
  if (Player* unit = m_place.getUnit()) m_current.unit = unit;
}

void PlanEditor::selectPlace(const PlanSelection& place) {
  m_place.assign(place);
  m_current.plan = m_place.getPlan();
  m_current.unit = m_place.getUnit();
}
