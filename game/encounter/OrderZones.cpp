/*
 * Keeps order zones tied to the plan orders that name them. An order holds only a zone's name, so
 * zoneOfEdge looks that name up in the match's encounter. zonesOfUnitPlan applies it along one
 * unit's plan, countZoneUsers sums over the world's units, and releaseZoneIfLastUser uses that
 * count to decide whether a zone goes. Without a match these lookups find nothing.
 */
#include "game/encounter/OrderZones.h"

#include <strings.h>

#include <cmath>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

Encounter* matchEncounter() {
  VorskManager* manager = VorskManager::getInstance();
  return manager != nullptr ? manager->getEncounter() : nullptr;
}

void markZonesChanged() {
  if (VorskManager* manager = VorskManager::getInstance()) manager->zoneDisplayChanged = true;
}

}  // namespace

Trigger* makeOrderZone(const RectF& rect) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return nullptr;
  // Names come from the match's own counter, never from a clock: two zones
  // drawn at once still differ, and the same planning gives the same file.
  Encounter* encounter = manager->getEncounter();
  std::string name;
  // The counter moves on past taken names: at 4, with a zone called 5 in the encounter, the new
  // zone becomes 6 and the counter stays at 6.
  do {
    name = std::to_string(++manager->orderZoneCounter);
  } while (encounter != nullptr && encounter->findTriggerByName(name.c_str()) != nullptr);
  auto* zone = new Trigger(name.c_str());
  zone->setRect(rect);
  zone->defaultOn = false;
  zone->shown = true;
  zone->orderKind = TargetZoneOrder::kTypeCode;
  zone->team = manager->activeTeam;
  zone->startTime = manager->turnStartTime;
  zone->setOrderZoneTag(Trigger::kOrderZoneTag);
  return zone;
}

Trigger* zoneOfEdge(const PlanEdge& edge) {
  const Order* order =
      edge.findLastOrderOfTypes(IgnoreZoneOrder::kTypeCode, TargetZoneOrder::kTypeCode, -1, -1);
  Encounter* encounter = matchEncounter();
  if (order == nullptr || encounter == nullptr) return nullptr;
  StringTableEntry name = nullptr;
  if (order->typeCode == IgnoreZoneOrder::kTypeCode)
    name = static_cast<const IgnoreZoneOrder*>(order)->triggerName;
  else
    name = static_cast<const TargetZoneOrder*>(order)->triggerName;
  return name != nullptr ? encounter->findTriggerByName(name) : nullptr;
}

void zonesOfUnitPlan(const Player& unit, std::vector<Trigger*>& list) {
  const Plan* plan = unit.getFirstPlan();
  if (plan == nullptr) return;
  const PlanProgress* progress = unit.getFirstPlanProgress();
  // Progress at edge 3 starts the search at edge 2; at edge 0 the result of -1 is raised to 0.
  std::int32_t first = progress != nullptr ? progress->edgeIndex - 1 : 0;
  if (first < 0) first = 0;
  for (std::int32_t e = first; e < plan->edges.Count(); ++e) {
    const PlanEdge* edge = plan->edges[e];
    if (asWaypointEdge(edge) == nullptr) continue;
    if (Trigger* zone = zoneOfEdge(*edge)) list.push_back(zone);
  }
}

int countZoneUsers(const Trigger* zone) {
  WorldState* world = currentMatchWorld();
  if (zone == nullptr || world == nullptr) return 0;
  int users = 0;
  std::vector<Trigger*> zones;
  for (const WorldObject* unit : world->getUnits()) {
    zones.clear();
    zonesOfUnitPlan(*static_cast<const Player*>(unit), zones);
    // Counts edges, not units: one unit naming the zone on two edges makes two users.
    for (const Trigger* named : zones) users += named == zone ? 1 : 0;
  }
  return users;
}

void releaseZoneIfLastUser(Trigger* zone) {
  VorskManager* manager = VorskManager::getInstance();
  Encounter* encounter = matchEncounter();
  // Call this while the order that is about to go is still on its plan, since it has to count as
  // the one remaining user. Past this line manager is known to be non-null, as the encounter came
  // through it.
  if (zone == nullptr || encounter == nullptr || countZoneUsers(zone) != 1) return;
  if (zone->startTime == manager->playbackTime)
    encounter->removeTriggerByName(zone->name);
  else
    zone->end(false);
  markZonesChanged();
}

void removeZonesOfOrder(const PlanEdge& edge, const Trigger* kept) {
  Trigger* zone = zoneOfEdge(edge);
  if (zone != nullptr && zone != kept) releaseZoneIfLastUser(zone);
}

Trigger* pickTriggerAtPoint(Vec2 point, bool includeHotspots) {
  VorskManager* manager = VorskManager::getInstance();
  Encounter* encounter = matchEncounter();
  if (encounter == nullptr) return nullptr;
  const float now = manager->playbackTime;
  Trigger* best = nullptr;
  float bestDistance = 0.0f;
  for (Trigger* zone : encounter->getTriggers()) {
    // A name that starts with hotspot, in upper or lower case, counts even without the flags.
    const bool hotspot = zone->hotspot || zone->focus ||
                         (zone->name != nullptr && strncasecmp(zone->name, "hotspot", 7) == 0);
    if (zone->orderZoneTag == -1 && !(includeHotspots && hotspot)) continue;
    // Present from startTime on and, once ended, up to but not including endTime.
    if (zone->startTime > now || (zone->ended && now >= zone->endTime)) continue;
    const RectF& r = zone->rect;
    if (!r.containsStrictly(point.x, point.y)) continue;
    // Distance to the nearest side, so an inner zone beats the one around it: at the centre of a
    // 20 by 20 zone it is 10, against 50 for a 100 by 100 zone with the same centre.
    const float distance =
        std::fmin(std::fmin(std::fabs(r.x - point.x), std::fabs(r.right() - point.x)),
                  std::fmin(std::fabs(r.y - point.y), std::fabs(r.bottom() - point.y)));
    if (best == nullptr || distance < bestDistance) {
      best = zone;
      bestDistance = distance;
    }
  }
  return best;
}
