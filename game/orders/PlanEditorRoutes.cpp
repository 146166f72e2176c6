// The plan editor's waypoint and route laying, new plans and new splits.
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/sim/Pather.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

namespace {

constexpr std::int32_t kRoutePointState = 2;

// The wait time of the last stack of the edge that holds a turn-wait order,
// 0 when none does.
float lastTurnWaitTime(const WaypointEdge& edge) {
  // The stacks are searched from the end, so with several turn waits the latest one gives the
  // time.
  for (std::int32_t s = edge.stacks.Count() - 1; s >= 0; --s) {
    for (const Order* order : edge.stacks[s]->orders) {
      if (order->typeCode == Order::kTurnWaitCode) return edge.stacks[s]->waitTime;
    }
  }
  return 0.0f;
}

// A route may start where the selected unit stands: the placement test of
// its start counts every object near it but that unit.
bool isRouteStartPlaceable(float x, float y, const WorldObject* selected) {
  // The caller must have checked that the match manager exists.
  VorskManager* manager = VorskManager::getInstance();
  const Trigger* zone = manager->getGameZone();
  WorldState* world = manager->getCurrentWorld();
  if (!WorldState::isPointInPlacementZone(x, y, zone)) return false;
  // The query fills the world's hit buffer with what lies within 8 units. The loop below then lets
  // the selected unit through, since a route normally starts under it, and refuses on any other
  // object.
  if (world == nullptr || !world->collectInRadius(x, y, 8.0f, false, false)) return true;
  for (const RayHit& hit : world->getHitBuffer()) {
    if (hit.object != selected) return false;
  }
  return true;
}

bool refuseWaypoint() {
  Con::executef("scriptOnAddWaypointFailed");
  return false;
}

}  // namespace

bool PlanEditor::addWaypointHere(float x, float y, std::int32_t state) {
  VorskManager* manager = VorskManager::getInstance();
  Plan* plan = m_current.plan;
  if (manager == nullptr || plan == nullptr || !manager->checkPlanEditAllowed())
    return refuseWaypoint();
  if (!isPointPlaceableInGameZone(x, y)) {
    Vec2 spot;
    // The true argument reuses the hits of the placement test just made, so no other world query
    // may come between the two calls.
    if (!findFreeSpot(x, y, true, spot)) return false;
    x = spot.x;
    y = spot.y;
  }
  if (!plan->edges.IsEmpty()) {
    WaypointEdge* last = asWaypointEdge(plan->edges.Back());
    // A wait at the old end that no order needs goes back to what the turn
    // waits ask for, so the route goes on at once.
    if (last != nullptr && last->timeHere > 0.0f && last->keepStacks == 0 &&
        (last->stacks.IsEmpty() || last->stacks.Back()->waitTime == 0.0f)) {
      last->timeHere = lastTurnWaitTime(*last);
      last->trimStacksBeyond(nullptr);
    }
  }
  const bool added = plan->addWaypoint(x, y, 0.0f, state, false);
  // A unit that had finished this plan has somewhere to go again. The index is negative when the
  // selected plan is not among the unit's own.
  if (Player* unit = getSelectedPlayer()) {
    const std::int32_t index = unit->plans.indexOf(plan);
    if (index >= 0) unit->plans.progressAt(index)->finished = 0;
  }
  return added;
}

bool PlanEditor::addRouteTo(float x, float y) {
  VorskManager* manager = VorskManager::getInstance();
  Plan* plan = m_current.plan;
  if (manager == nullptr || plan == nullptr || !manager->checkPlanEditAllowed() ||
      manager->getDisableMostOrders())
    return false;
  if (!isPointPlaceableInGameZone(x, y)) {
    Vec2 spot;
    if (!findFreeSpot(x, y, true, spot)) return false;
    x = spot.x;
    y = spot.y;
  }
  // An empty plan has no waypoint to start from, so the point becomes its first one.
  if (plan->edges.IsEmpty()) return addWaypointHere(x, y, 0);
  const Waypoint& last = plan->edges.Back()->getEndWaypoint();
  // From a blocked start the path finder is not asked, and the waypoint is appended directly.
  if (!isRouteStartPlaceable(last.x, last.y, m_current.unit)) return addWaypointHere(x, y, 0);
  Pather* pather = VorskManager::getPather();
  std::vector<Vec2> route;
  if (pather == nullptr || !pather->findRoute(last.x, last.y, x, y, route) || route.size() < 2)
    return refuseWaypoint();
  bool added = false;
  // Point 0 is the plan's present last waypoint, so laying starts at 1. Of four points, 1 and 2
  // become inner points and 3 the end. Each passes the checks of addWaypointHere again, and the
  // result is that of the end point.
  for (std::size_t i = 1; i < route.size(); ++i) {
    const bool end = i + 1 == route.size();
    added = addWaypointHere(route[i].x, route[i].y, end ? 0 : kRoutePointState);
  }
  return added;
}

bool PlanEditor::createSplit(const char* name) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || name == nullptr || !manager->checkPlanEditAllowed()) return false;
  // The encounter owns its splits; without one the split would have no owner.
  Encounter* encounter = manager->getEncounter();
  if (encounter == nullptr) return false;
  Plan* split = newPlan();
  split->name = StringTable::insert(name);
  split->isSplit = 1;
  split->team = manager->activeTeam;
  split->turnCreated = manager->turnStartTime;
  // Both lists hold the same plan; the encounter is the owner and the manager's list only refers
  // to it.
  encounter->getSplits().push_back(split);
  manager->getSplits().push_back(split);
  // The old unit is dropped as well, so the split is selected with no unit.
  clearSelection();
  Selection selection;
  selection.plan = split;
  select(selection);
  return true;
}

void PlanEditor::resetScratchPlan() {
  while (m_scratchPlan.edges.Count() > 1) m_scratchPlan.deleteLastStep();
}

bool PlanEditor::previewRoute(float x0, float y0, float x1, float y1, bool direct) {
  VorskManager* manager = VorskManager::getInstance();
  // The reset keeps the first waypoint, which is moved to the new start below; only a scratch plan
  // that is still empty gets a new one.
  resetScratchPlan();
  if (m_scratchPlan.edges.IsEmpty()) {
    m_scratchPlan.addWaypoint(x0, y0, 0.0f, 0, true);
  } else {
    m_scratchPlan.edges[0]->getStartWaypoint().setPosition(x0, y0, 0);
  }
  if (manager == nullptr || manager->getDisableMostOrders()) return false;
  // The end is tested and moved before the start is tested, because findFreeSpot relies on the
  // hits of the test just before it. A blocked start is refused rather than moved.
  if (!isPointPlaceableInGameZone(x1, y1)) {
    Vec2 spot;
    if (!findFreeSpot(x1, y1, true, spot)) {
      resetScratchPlan();
      return false;
    }
    x1 = spot.x;
    y1 = spot.y;
  }
  if (!isPointPlaceableInGameZone(x0, y0)) {
    resetScratchPlan();
    return false;
  }
  if (direct) return m_scratchPlan.addWaypoint(x1, y1, 0.0f, 0, false);
  Pather* pather = VorskManager::getPather();
  std::vector<Vec2> route;
  // When no route is found, the scratch plan is left with just its start waypoint.
  if (pather == nullptr || !pather->findRoute(x0, y0, x1, y1, route)) return false;
  // Every point gets state 0 here, inner ones too, unlike in addRouteTo. The points go straight
  // into the scratch plan, so neither the selection nor the edit gate is involved.
  for (std::size_t i = 1; i < route.size(); ++i)
    m_scratchPlan.addWaypoint(route[i].x, route[i].y, 0.0f, 0, false);
  return true;
}

Plan* PlanEditor::newPlan() {
  // The caller takes over the plan and must hand it to an owner, as createSplit does with the
  // encounter.
  return new Plan;
}

Plan* PlanEditor::newPlanAt(float x, float y) {
  Plan* plan = newPlan();
  // The edge is put in directly, so the plan needs no selection and passes no placement test; the
  // plan holds the edge from then on.
  auto* edge = new WaypointEdge;
  edge->waypoint.setPosition(x, y, Waypoint::kNormal);
  plan->edges.PushBack(edge);
  return plan;
}
