// ActionMode's waypoint dragging and dropping: the selected waypoint's group
// follows the pointer, and the drop keeps the first leg at least 15 units
// long and the waypoint on placeable ground.
#include <algorithm>
#include <cmath>

#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/match/modes/ActionModeBase.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

// A drop this near the waypoint before it (the unit's place) is pushed out to
// kFirstLegMinimum along the same direction.
constexpr float kFirstLegTooShort = 18.0f;
constexpr float kFirstLegMinimum = 15.0f;

// Moves the edge's waypoint to the point, and with it the end of the path
// edge before and the start of the one after.
void moveEdgeTo(Plan& plan, std::int32_t index, Vec2 point) {
  auto place = [&](Waypoint& w) { w.setPosition(point.x, point.y, w.state); };
  place(plan.edges[index]->getStartWaypoint());
  if (index > 0) place(plan.edges[index - 1]->getEndWaypoint());
  if (index + 1 < plan.edges.Count()) place(plan.edges[index + 1]->getStartWaypoint());
}

}  // namespace

void ActionModeBase::dragWaypointTo(const Vec2& point) {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  const PlanSelection& current = planEditor->getCurrent();
  Plan* plan = current.getPlan();
  std::int32_t head = current.getEdgeIndex();
  if (plan == nullptr || head < 0) return;
  dragState = 2;
  planEditor->selectedThisDrag = true;
  WaypointEdge* edge = asWaypointEdge(plan->edges[head]);
  if (edge == nullptr) return;
  plan->prevSelectableWaypointEdge(head);
  edge = asWaypointEdge(plan->edges[head]);
  if (edge == nullptr) return;
  if (edge->pathModeFlag == 0) {
    // The first drag frame only notes where the waypoint was.
    edge->pathModeFlag = 1;
    edge->savedX = edge->waypoint.x;
    edge->savedY = edge->waypoint.y;
    return;
  }
  if (current.getWaypoint() == nullptr || !planEditor->selectedThisDrag) return;
  Player* unit = selectedUnit();
  PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
  if (unit == nullptr || progress == nullptr) return;
  if (head == 0) {
    // Dragging the unit's start: only a unit that may still be placed.
    if (!planEditor->canDragSelectedUnit()) return;
    const Vec2 before = unit->getPosition();
    unit->setPosition(point.x, point.y);
    if (!PlanEditor::isPointPlaceableInGameZone(point.x, point.y))
      unit->setPosition(before.x, before.y);
    planEditor->unitDragActive = true;
    const Vec2 at = unit->getPosition();
    moveEdgeTo(*plan, head, at);
  } else {
    if (head <= progress->edgeIndex && plan->isSplit == 0) return;
    std::int32_t tail = head;
    plan->nextSelectableWaypointEdge(tail);
    for (std::int32_t i = head; i <= tail; ++i) moveEdgeTo(*plan, i, point);
  }
  edge->waypoint.clearState();
  if (head == 2) unit->faceFirstLeg();
  planEditor->selectWaypoint(&edge->waypoint, plan, plan->edges[current.getEdgeIndex()]);
  requestRedraw();
}

std::int32_t ActionModeBase::insertWaypoint(Plan& plan, std::int32_t pathEdge, Vec2& point) {
  if (anyHeldInput()) {
    releaseHeldInput();
    return -1;
  }
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || planEditor->getCurrent().getPlan() != &plan || pathEdge < 0 ||
      pathEdge >= plan.edges.Count())
    return -1;
  PathEdge* path = asPathEdge(plan.edges[pathEdge]);
  if (path == nullptr) return -1;
  planEditor->selectEdge(&plan, path, &point);
  planEditor->selectedThisDrag = true;
  const float fraction = std::clamp(planEditor->getCurrent().fraction, 0.01f, 0.99f);
  const Waypoint start = path->start;
  const Waypoint end = path->end;
  point = {start.x + (end.x - start.x) * fraction, start.y + (end.y - start.y) * fraction};
  const float full = std::hypot(end.x - start.x, end.y - start.y);
  float ratio = full > 0.0f ? std::hypot(point.x - start.x, point.y - start.y) / full : 0.0f;
  if (ratio == 0.0f) ratio = 0.01f;

  auto* stop = new WaypointEdge;
  stop->waypoint.setPosition(point.x, point.y, Waypoint::kNormal);
  auto* onward = new PathEdge;
  onward->setStartWaypoint(stop->waypoint);
  onward->setEndWaypoint(end);
  path->setEndWaypoint(stop->waypoint);
  // The stacks beyond the split walk on along the new path edge, in order.
  for (std::int32_t i = 0; i < path->stacks.Count();) {
    OrderStack* stack = path->stacks[i];
    if (stack->pathFraction >= ratio) {
      stack->pathFraction = (stack->pathFraction - ratio) / (1.0f - ratio);
      onward->stacks.PushBack(stack);
      path->stacks.Erase(path->stacks.begin() + i);
    } else {
      stack->pathFraction /= ratio;
      ++i;
    }
  }
  PlanEdge* added[2] = {stop, onward};
  plan.edges.InsertRange(plan.edges.begin() + pathEdge + 1, added, added + 2);
  for (OrderStack* stack : path->stacks) path->placeStackOrders(*stack);
  for (OrderStack* stack : onward->stacks) onward->placeStackOrders(*stack);
  planEditor->selectWaypoint(&stop->waypoint, &plan, stop);
  stop->waypoint.clearState();
  requestRedraw();
  return pathEdge + 1;
}

void ActionModeBase::endWaypointDrag(const Vec2& dropPoint) {
  PlanEditor* planEditor = editor();
  releaseHeldInput();
  if (planEditor == nullptr) return;
  const PlanSelection& current = planEditor->getCurrent();
  Plan* plan = current.getPlan();
  std::int32_t head = current.getEdgeIndex();
  Player* unit = selectedUnit();
  if (plan == nullptr || head < 0 || unit == nullptr) return;
  plan->prevSelectableWaypointEdge(head);
  WaypointEdge* edge = asWaypointEdge(plan->edges[head]);
  if (edge == nullptr) return;
  edge->pathModeFlag = 0;
  const std::int32_t boundary = plan->turnBoundary.getEdgeIndex();
  if (head <= boundary || !planEditor->selectedThisDrag) return;
  PlanProgress* progress = unit->getFirstPlanProgress();
  Vec2 point = {edge->waypoint.x, edge->waypoint.y};
  (void)dropPoint;
  if (progress != nullptr && head == progress->edgeIndex + 2 && head >= 2) {
    const Waypoint& previous = plan->edges[head - 2]->getStartWaypoint();
    float dx = previous.x - point.x;
    float dy = previous.y - point.y;
    const float lengthSq = dx * dx + dy * dy;
    if (lengthSq < 0.01f) {
      dx = 0.0f;
      dy = 1.0f;
    } else {
      const float length = std::sqrt(lengthSq);
      dx /= length;
      dy /= length;
    }
    if (lengthSq < kFirstLegTooShort * kFirstLegTooShort) {
      point = {previous.x - kFirstLegMinimum * dx, previous.y - kFirstLegMinimum * dy};
      moveEdgeTo(*plan, head, point);
    }
  }
  if (!PlanEditor::isPointPlaceableInGameZone(point.x, point.y)) {
    if (point.x == edge->savedX && point.y == edge->savedY) return;
    Vec2 spot;
    if (head == 0) {
      point = {edge->savedX, edge->savedY};
    } else if (PlanEditor::findFreeSpot(point.x, point.y, false, spot)) {
      const Waypoint& previous = plan->edges[std::max(head - 2, 0)]->getStartWaypoint();
      VorskManager* manager = match();
      WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
      point = PlanEditor::nudgeOutOfBlocks(previous.x, previous.y, spot.x, spot.y, true, world);
    } else {
      point = {edge->savedX, edge->savedY};
    }
    moveEdgeTo(*plan, head, point);
  }
  unit->faceFirstLeg();
  requestRedraw();
}
