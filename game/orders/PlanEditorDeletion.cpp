// The plan editor's deletions: the selected order or the plan's last step,
// and a selected waypoint with the locked waypoints and inner route points
// that lead to it.
#include <algorithm>

#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

// Some unit of the world holds its plan on the order.
bool isWaitedOn(const Order* order) {
  // Only the last of a unit's plans is looked at, and the order is matched by address, so a wait
  // recorded in an earlier plan does not count.
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return false;
  for (const WorldObject* object : world->getUnits()) {
    const auto* unit = static_cast<const Player*>(object);
    if (unit->plans.isEmpty()) continue;
    const PlanProgress* top = unit->plans.progressAt(unit->plans.count() - 1);
    if (top != nullptr && top->waiting != 0 && top->waitingOrder == order) return true;
  }
  return false;
}

}  // namespace

bool PlanEditor::deleteLastWaypoint() {
  VorskManager* manager = VorskManager::getInstance();
  Plan* plan = m_current.plan;
  if (manager == nullptr || plan == nullptr || !manager->checkPlanEditAllowed() ||
      manager->isIndivMode() || m_current.unit == nullptr)
    return false;
  Order* order = m_place.getOrder();
  // An order whose deletable flag is 0 is passed over and the plan's last step goes instead, while
  // an order some unit waits on refuses the whole call.
  if (m_place.getStack() != nullptr && order != nullptr && order->deletable != 0) {
    if (isWaitedOn(order)) return false;
    plan->deleteSelectedOrder(m_place, true, false);
    return true;
  }
  if (asWaypointEdge(m_place.getEdge()) == nullptr) return false;
  plan->deleteLastStep();
  if (plan->edges.IsEmpty()) return true;
  PlanEdge* last = plan->edges.Back();
  selectWaypoint(&last->getStartWaypoint(), plan, last);
  return true;
}

void PlanEditor::deleteSelectedWaypoint(std::int32_t depth) {
  VorskManager* manager = VorskManager::getInstance();
  Player* unit = getSelectedPlayer();
  Plan* plan = m_current.plan;
  // The progress read below belongs to the unit's first plan, so its edge index can be compared
  // only with places in that plan.
  if (manager == nullptr || unit == nullptr || plan == nullptr || plan != unit->getFirstPlan() ||
      asWaypointEdge(m_place.getEdge()) == nullptr || !manager->checkPlanEditAllowed())
    return;
  const PlanProgress* progress = unit->getFirstPlanProgress();
  std::int32_t i = m_place.getEdgeIndex();
  if (progress == nullptr || i < 0 || i < progress->edgeIndex) return;
  if (plan->nextSelectableWaypointEdge(i))
    selectWaypoint(&plan->edges[i]->getStartWaypoint(), plan, plan->edges[i]);
  auto* selected = asWaypointEdge(plan->edges[i]);
  if (selected == nullptr) return;
  selected->timeHere = 0.0f;
  // The first waypoint and the one at the unit's progress stay in the plan; they lose their wait
  // time and the user's orders after the progress.
  if (i == 0 || i == progress->edgeIndex) {
    selected->removeUserOrdersAfter(progress);
    return;
  }
  // Both states are read now because the edge may be deleted before they are needed at the end.
  const bool removedLocked = selected->waypoint.state == Waypoint::kLocked;
  const bool removedRoutePoint = selected->waypoint.state == Waypoint::kIntermediate;
  const std::int32_t last = plan->edges.Count() - 1;
  const bool wasLast = i == last;
  if (!wasLast) {
    PathEdge* before = asPathEdge(plan->edges[i - 1]);
    PathEdge* after = asPathEdge(plan->edges[i + 1]);
    if (before == nullptr || after == nullptr) return;
    // The path after the waypoint takes over the start of the path before it, which closes the
    // gap. With waypoints at 0, 2 and 4, deleting 2 removes edges 1 and 2, and the old path 3
    // becomes edge 1.
    after->setStartWaypoint(before->start);
    PlanEdge* removed[2] = {plan->edges[i - 1], plan->edges[i]};
    // The higher index is erased first, so that i - 1 still names the right edge.
    plan->edges.Erase(plan->edges.begin() + i);
    plan->edges.Erase(plan->edges.begin() + (i - 1));
    delete removed[0];
    delete removed[1];
    // The waypoint before sits at i - 2, but the selection may not fall behind the unit: with i =
    // 2 and the progress on edge 1 the clamp gives 1, not 0.
    const std::int32_t next =
        std::clamp(i - 2, progress->edgeIndex, plan->edges.Count() - 1);
    selectWaypoint(&plan->edges[next]->getStartWaypoint(), plan, plan->edges[next]);
  } else {
    deleteLastWaypoint();
    m_place.setStack(nullptr);
    m_place.setOrder(nullptr);
  }
  const Waypoint* now = m_place.getWaypoint();
  const bool nowRoutePoint = now != nullptr && now->state == Waypoint::kIntermediate;
  // The first call follows inner route points only when the plan's last waypoint went, a deeper
  // call only when it removed such a point itself. A removed locked waypoint leads on in either
  // case.
  const bool followRoute = depth == 0 ? wasLast : removedRoutePoint;
  if (removedLocked || (followRoute && nowRoutePoint)) deleteSelectedWaypoint(depth + 1);
}
