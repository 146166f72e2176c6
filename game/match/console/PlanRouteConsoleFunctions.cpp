// The scripts' routing entries for plans: navigating a unit's plan to a point
// over the pather's graph, making every leg of the held encounter's plans
// walkable, and the entries over the hotspots' prepared splits.
#include <cstdio>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/PlanEntryLookup.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/sim/ConsoleTable.h"
#include "game/sim/Pather.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

// Turns script arguments into changes to a plan's edge list, or into answers about a prepared
// split. Plans are found through findEntryPlan and splits through findSplit, and a failed lookup
// ends the call with the plan untouched. Routing entries ask a pather for points between two
// waypoints and add them to the plan. The edge lists are read as waypoint edges alternating with
// path edges, which is why the index arithmetic moves in twos.
CONSOLE_FILE(Con::registerPlanRouteConsoleFunctions);

namespace {

constexpr std::int32_t kDuckOrderCode = 5;
constexpr std::int32_t kMoveAimOrderCode = 57;

// Null counts as no waypoint edge, so planEnd can test list entries without a separate check.
bool isWaypointEdge(const PlanEdge* edge) {
  return edge != nullptr && edge->kind == PlanEdge::kWaypointKind;
}

// Where the plan ends: its last waypoint edge, or the waypoint edge before a
// trailing path edge; false when there is neither.
bool planEnd(const Plan& plan, Vec2& end) {
  const std::int32_t count = plan.edges.Count();
  if (count == 0) return false;
  const PlanEdge* last = plan.edges[count - 1];
  if (!isWaypointEdge(last)) {
    // With edges waypoint, path, waypoint, path, the count is 4 and edge 2 gives the end. A lone
    // path edge has nothing before it and fails.
    if (count < 2 || !isWaypointEdge(plan.edges[count - 2])) return false;
    last = plan.edges[count - 2];
  }
  const Waypoint& w = const_cast<PlanEdge*>(last)->getStartWaypoint();
  end = {w.x, w.y};
  return true;
}

// Appends every route point after the first; nothing without a route.
void appendRoute(Pather& pather, Plan& plan, Vec2 from, Vec2 to) {
  std::vector<Vec2> route;
  if (!pather.findRoute(from.x, from.y, to.x, to.y, route)) return;
  // Index 0 is skipped because the route starts where the plan already stands. A route of 4 points
  // adds 3 waypoints, in walking order.
  for (std::size_t i = 1; i < route.size(); ++i)
    plan.addWaypoint(route[i].x, route[i].y, 0.0f, Waypoint::kNormal, false);
}

// The split the selector names, with at least one edge; null otherwise.
Plan* findSplit(ScriptEncounter& holder, const char* function, const char* hotspotText,
                const char* phase, const char* splitText) {
  HotspotRecord* hotspot = holder.hotspotAt(Con::toInt(hotspotText), function);
  if (hotspot == nullptr) return nullptr;
  std::vector<Plan*>* list = hotspot->phaseList(phase);
  const std::int32_t index = Con::toInt(splitText);
  // Valid indexes run from 0 to size - 1, so a list of 3 splits accepts 0 to 2. The sign is tested
  // before the cast to an unsigned index below.
  if (list == nullptr || index < 0 || index >= static_cast<std::int32_t>(list->size()))
    return nullptr;
  Plan* split = (*list)[static_cast<std::size_t>(index)];
  // Refusing a split without edges here lets callers read its edges[0] unchecked.
  return split->edges.Count() > 0 ? split : nullptr;
}

// The plan must have at least one edge; findSplit guarantees that for splits.
Vec2 startOf(const Plan& plan) {
  const Waypoint& w = plan.edges[0]->getStartWaypoint();
  return {w.x, w.y};
}

// The start waypoint of the plan's last edge.
Vec2 lastEdgeStart(const Plan& plan) {
  const Waypoint& w = plan.edges[plan.edges.Count() - 1]->getStartWaypoint();
  return {w.x, w.y};
}

// The orders of the code from the split's start.
qvl::Vector_c<Order*> ordersOfType(Plan& split, std::int32_t code) {
  qvl::Vector_c<Order*> found;
  split.collectOrdersOfType(code, found, false, nullptr, false, false, nullptr);
  return found;
}

}  // namespace

CONSOLE_FUNCTION(planNavigateTo, void, 5, 5, "(encounter, unit, x, y)") {
  ScriptEncounter* held = findScriptEncounter(argv[1]);
  Plan* plan = findEntryPlan("planNavigateTo", held, argv[2]);
  if (plan == nullptr) return;
  const Vec2 target = planMakePosValidForMove(held, Con::toFloat(argv[3]), Con::toFloat(argv[4]));
  Vec2 start;
  if (!planEnd(*plan, start)) return;
  // Without a held encounter the match's pather does the routing, and it may be null too.
  Pather* pather = held != nullptr ? &held->pather : VorskManager::getPather();
  if (pather != nullptr) appendRoute(*pather, *plan, start, target);
}

CONSOLE_METHOD(ScriptEncounter, makeAllPathsValid, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  if (encounter == nullptr) return;
  for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
    Plan* plan = entry->plan;
    // A leg needs three edges: waypoint, path, waypoint.
    if (plan == nullptr || plan->edges.Count() < 3) continue;
    std::vector<Vec2> route;
    // The count is read again on each pass because insertions lengthen the list.
    for (std::int32_t i = 0; i < plan->edges.Count() - 2;) {
      const Waypoint& a = plan->edges[i]->getStartWaypoint();
      const Waypoint& b = plan->edges[i + 2]->getStartWaypoint();
      std::int32_t inserted = 0;
      // A route of two points is already a direct leg and stays as it is, as does a leg for which
      // no route is found.
      if (object->pather.findRoute(a.x, a.y, b.x, b.y, route) && route.size() > 2) {
        // Each point splits the path edge after the one inserted before it.
        for (std::size_t k = 1; k + 1 < route.size(); ++k, ++inserted)
          plan->insertWaypoint(i + 1 + 2 * inserted, route[k].x, route[k].y);
      }
      // Steps to the waypoint edge that ended this leg. From i = 0, a route of 4 points inserts at
      // 1 and 3, so inserted is 2 and the old edge 2 is now edge 6.
      i += 2 + 2 * inserted;
    }
  }
}

CONSOLE_METHOD(ScriptEncounter, planSendUnitToStartOfSplit, void, 6, 6,
               "(unit, hotspot, phase, split)") {
  Plan* split = findSplit(*object, "planSendUnitToStartOfSplit", argv[3], argv[4], argv[5]);
  Plan* plan = findEntryPlan("planSendUnitToStartOfSplit", object, argv[2]);
  if (split == nullptr || plan == nullptr || plan->edges.Count() == 0) return;
  // Only the walk to the split is appended; the split's own edges are not copied, unlike in
  // planAddSplit.
  appendRoute(object->pather, *plan, lastEdgeStart(*plan), startOf(*split));
}

CONSOLE_METHOD(ScriptEncounter, getSplitStartPos, const char*, 5, 5, "(hotspot, phase, split)") {
  Plan* split = findSplit(*object, "getSplitStartPos", argv[2], argv[3], argv[4]);
  if (split == nullptr) return "";
  const Vec2 start = startOf(*split);
  return pointText(start.x, start.y);
}

CONSOLE_METHOD(ScriptEncounter, getSplitAimAngle, std::int32_t, 5, 5, "(hotspot, phase, split)") {
  Plan* split = findSplit(*object, "getSplitAimAngle", argv[2], argv[3], argv[4]);
  if (split == nullptr) return 0;
  const qvl::Vector_c<Order*> aims = ordersOfType(*split, kMoveAimOrderCode);
  // 0 is also a possible heading, so the caller cannot tell it from a missing split or aim order.
  if (aims.Count() == 0) return 0;
  Vec2 aim;
  // The cast is unchecked and relies on orders of code 57 being MoveAimOrder objects. Only the
  // first one found counts.
  static_cast<const MoveAimOrder*>(aims[0])->getAimDirection(aim.x, aim.y);
  // The cast drops the fraction, so 89.9 becomes 89.
  return static_cast<std::int32_t>(headingFromVector(aim));
}

CONSOLE_METHOD(ScriptEncounter, getSplitDucks, bool, 5, 5, "(hotspot, phase, split)") {
  Plan* split = findSplit(*object, "getSplitDucks", argv[2], argv[3], argv[4]);
  return split != nullptr && ordersOfType(*split, kDuckOrderCode).Count() > 0;
}

CONSOLE_METHOD(ScriptEncounter, planAddSplit, void, 6, 6, "(unit, hotspot, phase, split)") {
  Plan* split = findSplit(*object, "planAddSplit", argv[3], argv[4], argv[5]);
  Plan* plan = findEntryPlan("planAddSplit", object, argv[2]);
  if (split == nullptr || plan == nullptr || plan->edges.Count() == 0) return;
  auto* bridge = new PathEdge;
  bridge->setStartWaypoint(plan->edges[plan->edges.Count() - 1]->getEndWaypoint());
  bridge->setEndWaypoint(split->edges[0]->getStartWaypoint());
  // The bridge goes in before the copy so that it precedes what copyInto adds. It joins the two
  // ends directly, without asking the pather for a route.
  plan->edges.PushBack(bridge);
  split->copyInto(*plan);
}
