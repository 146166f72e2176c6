// ActionMode's waypoint dragging and dropping: the selected waypoint's group
// follows the pointer, and the drop keeps the first leg at least 15 units
// long and the waypoint on placeable ground. With the handle on, a copy of
// the waypoint slides along the plan's path instead, and the drop moves the
// group there.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/campaign/TutorialManager.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/match/modes/ActionModeBase.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/RecordCounters.h"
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

constexpr std::int32_t kEventPathPointDropped = 40;
// A path point dropped this near the start of the path edge after the
// unit's progress lands this far along it.
constexpr float kNearPathStart = 20.0f;
// The old place of a moved waypoint collapses within this distance of the
// line between its neighbours.
constexpr float kCollapseDistance = 5.0f;

// Keeps the match's waypoint serial counter where it was over the scope:
// copies that never enter a plan, or enter it with the serials of what they
// copy, take no identities of the match.
class SerialCounterKept {
 public:
  SerialCounterKept() : m_next(peekWaypointSerial()) {}
  ~SerialCounterKept() { resetWaypointSerials(m_next); }
  SerialCounterKept(const SerialCounterKept&) = delete;
  SerialCounterKept& operator=(const SerialCounterKept&) = delete;

 private:
  std::uint32_t m_next;
};

// The point of segment a-b nearest to p.
Vec2 nearestOnSegment(const Waypoint& a, const Waypoint& b, const Vec2& p) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = dx * dx + dy * dy;
  float t = length > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + dx * t, a.y + dy * t};
}

float squaredDistance(const Vec2& a, const Vec2& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

std::int32_t indexOf(const Plan& plan, const PlanEdge* edge) {
  for (std::int32_t i = 0; i < plan.edges.Count(); ++i)
    if (plan.edges[i] == edge) return i;
  return -1;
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
    // The first drag frame only notes where the waypoint was, and with the
    // handle on puts its copy on the path edge after it (else before it).
    edge->pathModeFlag = 1;
    edge->savedX = edge->waypoint.x;
    edge->savedY = edge->waypoint.y;
    planEditor->pathPointProxy.reset();
    if (!handleShown) return;
    // Only a waypoint the unit has still to reach moves along the path.
    Player* unit = selectedUnit();
    PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
    if (progress == nullptr || head <= progress->edgeIndex) return;
    std::int32_t path = head;
    if (!plan->nextPathEdge(path) && !plan->prevPathEdge(path)) return;
    SerialCounterKept kept;
    planEditor->pathPointProxy.reset(static_cast<WaypointEdge*>(edge->clone()));
    planEditor->pathPointDragged = head;
    planEditor->pathPointPath = path;
    return;
  }
  if (current.getWaypoint() == nullptr || !planEditor->selectedThisDrag) return;
  if (planEditor->pathPointProxy) {
    dropPathPointDrag(point);
    return;
  }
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

void ActionModeBase::dropPathPointDrag(const Vec2& point) {
  PlanEditor* planEditor = editor();
  Plan* plan = planEditor != nullptr ? planEditor->getCurrent().getPlan() : nullptr;
  Player* unit = selectedUnit();
  if (plan == nullptr || unit == nullptr || !planEditor->pathPointProxy) return;
  const std::int32_t count = plan->edges.Count();
  std::int32_t head = planEditor->pathPointDragged;
  if (head < 0 || head >= count) return;
  std::int32_t tail = head;
  plan->nextSelectableWaypointEdge(tail);
  PlanProgress* progress = unit->getFirstPlanProgress();
  const std::int32_t first = progress != nullptr ? std::max(progress->edgeIndex, 0) : 0;
  // The nearest point of a path edge outside the dragged group: the
  // current one, then those after it, then those before it.
  std::int32_t best = planEditor->pathPointPath;
  Vec2 bestPoint = {planEditor->pathPointProxy->waypoint.x, planEditor->pathPointProxy->waypoint.y};
  float bestDistance = -1.0f;
  auto consider = [&](std::int32_t i) {
    PathEdge* path = i >= 0 && i < count ? asPathEdge(plan->edges[i]) : nullptr;
    if (path == nullptr || (i > head && i < tail)) return;
    const Vec2 at = nearestOnSegment(path->start, path->end, point);
    const float d = squaredDistance(at, point);
    if (bestDistance < 0.0f || d < bestDistance) {
      best = i;
      bestPoint = at;
      bestDistance = d;
    }
  };
  const std::int32_t from = planEditor->pathPointPath;
  if (from >= 0 && from < count && asPathEdge(plan->edges[from]) != nullptr) {
    PathEdge* path = asPathEdge(plan->edges[from]);
    bestPoint = nearestOnSegment(path->start, path->end, point);
    bestDistance = squaredDistance(bestPoint, point);
  }
  for (std::int32_t i = from + 1; i < count; ++i) consider(i);
  for (std::int32_t i = from - 1; i >= first; --i) consider(i);
  planEditor->pathPointPath = best;
  Waypoint& w = planEditor->pathPointProxy->waypoint;
  w.setPosition(bestPoint.x, bestPoint.y, w.state);
  requestRedraw();
}

void ActionModeBase::endPathPointDrag() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || !planEditor->pathPointProxy) return;
  const std::unique_ptr<WaypointEdge> proxy = std::move(planEditor->pathPointProxy);
  const std::int32_t dragged = planEditor->pathPointDragged;
  const std::int32_t proxyPath = planEditor->pathPointPath;
  planEditor->pathPointDragged = -1;
  planEditor->pathPointPath = -1;
  Plan* plan = planEditor->getCurrent().getPlan();
  Player* unit = selectedUnit();
  if (plan == nullptr || unit == nullptr) return;
  const std::int32_t count = plan->edges.Count();
  if (dragged < 0 || dragged >= count || proxyPath < 0 || proxyPath >= count) return;
  PathEdge* proxyEdge = asPathEdge(plan->edges[proxyPath]);
  std::int32_t head = dragged;
  plan->prevSelectableWaypointEdge(head);
  std::int32_t tail = dragged;
  plan->nextSelectableWaypointEdge(tail);
  WaypointEdge* headEdge = asWaypointEdge(plan->edges[head]);
  if (headEdge == nullptr || proxyEdge == nullptr) return;
  headEdge->pathModeFlag = 0;
  // Dropped on the group's own path: nothing moves.
  if (proxyPath >= head && proxyPath <= tail) return;

  SerialCounterKept kept;
  std::vector<std::unique_ptr<PlanEdge>> copies;
  std::vector<PlanEdge*> group;
  for (std::int32_t i = head; i <= tail; ++i) {
    PlanEdge* edge = plan->edges[i];
    copies.emplace_back(edge->clone());
    group.push_back(edge);
  }
  for (PlanEdge* edge : group) {
    edge->deleteAllStacks();
    edge->getStartWaypoint().state = Waypoint::kPathMode;
    if (WaypointEdge* stop = asWaypointEdge(edge)) stop->timeHere = 0.0f;
  }

  // Dropped near the start S of the path edge after the unit's progress,
  // the copy moves 20 units along it towards T (the dragged waypoint when
  // it is the first after the progress, else the edge's end); with T at S
  // it stays where it is.
  Vec2 at = {proxy->waypoint.x, proxy->waypoint.y};
  PlanProgress* progress = unit->getFirstPlanProgress();
  const std::int32_t progressEdge = progress != nullptr ? progress->edgeIndex : -1;
  if (proxyPath == progressEdge + 1) {
    const Vec2 s = {proxyEdge->start.x, proxyEdge->start.y};
    if (squaredDistance(at, s) < kNearPathStart * kNearPathStart) {
      const Waypoint& target =
          dragged == progressEdge + 2 ? headEdge->waypoint : proxyEdge->end;
      const Vec2 t = {target.x, target.y};
      const float length = std::sqrt(squaredDistance(t, s));
      if (length > 0.0f) {
        const float d = std::min(length, kNearPathStart);
        at = {s.x + d * (t.x - s.x) / length, s.y + d * (t.y - s.y) / length};
      }
    }
  }

  // The group goes back in, copy by copy, along the proxy's path edge.
  const Waypoint end = proxyEdge->end;
  std::int32_t currentPath = proxyPath;
  WaypointEdge* firstPlaced = nullptr;
  for (std::size_t k = 0; k < copies.size(); k += 2) {
    const std::int32_t w = insertWaypoint(*plan, currentPath, at);
    if (w < 0) break;
    auto* stop = static_cast<WaypointEdge*>(copies[k].release());
    delete plan->edges[w];
    plan->edges[w] = stop;
    if (k + 1 < copies.size()) {
      delete plan->edges[w + 1];
      plan->edges[w + 1] = copies[k + 1].release();
    }
    stop->waypoint.setPosition(at.x, at.y, stop->waypoint.state);
    plan->edges[w - 1]->setEndWaypoint(stop->waypoint);
    plan->edges[w + 1]->setStartWaypoint(stop->waypoint);
    plan->edges[w + 1]->setEndWaypoint(end);
    planEditor->selectWaypoint(&stop->waypoint, plan, stop);
    requestRedraw();
    if (firstPlaced == nullptr) firstPlaced = stop;
    currentPath = w + 1;
  }
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventAtPosition(kEventPathPointDropped, at.x, at.y);

  // The old place: a corner without orders, or nothing when it lies on the
  // line between its neighbours.
  std::int32_t d = indexOf(*plan, group.front());
  std::int32_t n = indexOf(*plan, group.back());
  if (d >= 0 && n >= 0) {
    const Waypoint& old = group.front()->getStartWaypoint();
    const Vec2 oldPoint = {old.x, old.y};
    std::int32_t previous = d;
    const bool hasPrevious = plan->prevWaypointEdge(previous);
    const bool hasNext = plan->nextWaypointEdge(n);
    bool collapses = false;
    if (hasPrevious && hasNext) {
      const Vec2 near = nearestOnSegment(plan->edges[previous]->getStartWaypoint(),
                                         plan->edges[n]->getStartWaypoint(), oldPoint);
      collapses = squaredDistance(near, oldPoint) < kCollapseDistance * kCollapseDistance;
    } else if (hasPrevious) {
      const Waypoint& before = plan->edges[previous]->getStartWaypoint();
      collapses = squaredDistance({before.x, before.y}, oldPoint) <
                  kCollapseDistance * kCollapseDistance;
    }
    std::vector<WaypointEdge*> stops;
    for (PlanEdge* edge : group)
      if (WaypointEdge* stop = asWaypointEdge(edge)) stops.push_back(stop);
    if (!collapses && !stops.empty()) stops.pop_back();
    for (WaypointEdge* stop : stops) {
      planEditor->selectWaypoint(&stop->waypoint, plan, stop);
      planEditor->deleteSelectedWaypoint(-1);
    }
  }
  if (firstPlaced != nullptr) planEditor->selectWaypoint(&firstPlaced->waypoint, plan, firstPlaced);
  planEditor->getMouseOver().clear();
  requestRedraw();
}
