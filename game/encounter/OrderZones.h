// Order zones: the zones the ignore-zone and target-zone orders name. A zone
// is drawn by the player (ZoneDrawTool), found under the pointer, and goes
// when the last order that uses it goes.
#pragma once

#include <vector>

#include "game/encounter/PlaneTypes.h"

class PlanEdge;
class Player;
class Trigger;

// A new order zone over the rectangle for the active side, from the turn
// start; its name is the next number of the match's order-zone counter that
// no zone of the encounter uses yet. The caller adds it to the encounter.
Trigger* makeOrderZone(const RectF& rect);
// The zone named by the last ignore-zone or target-zone order on the edge,
// or null when there is none or the zone no longer exists.
Trigger* zoneOfEdge(const PlanEdge& edge);
// Appends the zone of every waypoint edge of the unit's first plan from one
// before its progress on (from the start without progress).
void zonesOfUnitPlan(const Player& unit, std::vector<Trigger*>& list);
// How many edges of the current world's units' plans name the zone.
int countZoneUsers(const Trigger* zone);
// With exactly one user left: a zone made at the current playback time is
// removed from the encounter, an older one ends now.
void releaseZoneIfLastUser(Trigger* zone);
// Releases the zone of the edge's last zone order, unless it is kept.
void removeZonesOfOrder(const PlanEdge& edge, const Trigger* kept);
// The order zone (and with includeHotspots the hotspot and focus zones)
// present now that strictly contains the point; of several, the one whose
// nearest side is nearest (the first on a tie). Null without an encounter.
Trigger* pickTriggerAtPoint(Vec2 point, bool includeHotspots);
