// The free-spot search around a point: the first point on a circle that can
// be reached in a straight line, with the next point along the circle free
// too, so that a unit turning there has room.
#pragma once

#include "game/encounter/PlaneTypes.h"

class WorldObject;
class WorldState;

// Walks the circle of the radius around the centre in 8-degree steps from the
// start angle (degrees; the point at angle a is centre + (sin a, cos a) x
// radius). A point is free when nothing but the ignored object blocks the
// segment from the centre to it (walls only when asked). With
// restrictToZone the start angle turns away from the game zone's edges the
// circle reaches past, and points outside the zone are passed over. True with
// the first free point whose next point is free; otherwise false with the
// last free point seen, or (centre.x, centre.y - radius) when none was.
bool findClearPointOnCircle(WorldState* world, Vec2 centre, float radius, Vec2& out,
                            const WorldObject* ignored, bool wallsOnly, bool restrictToZone,
                            float startAngleDegrees);
