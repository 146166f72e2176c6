// The placement questions of WorldState: where a unit or a waypoint may
// stand, and whether a unit can walk a straight segment past the walls.
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"

bool WorldState::isPointInPlacementZone(float x, float y, const Trigger* zone) {
  // Coordinates that are not finite are refused even when there is no zone to test against.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  // The 16 by 16 square is not centred on the point: it reaches 6.4 below and 9.6 above it on each
  // axis, so x = 100 covers 93.6 to 109.6.
  return zone == nullptr || rectContainsRect(zone->rect, {x - 6.4f, y - 6.4f, 16.0f, 16.0f});
}

bool WorldState::isPointPlaceable(float x, float y, const Trigger* zone,
                                  const WorldObject* ignored) {
  if (!isPointInPlacementZone(x, y, zone)) return false;
  // The search may stop at its first hit only when nothing is ignored. Otherwise that hit could be
  // the ignored object itself and hide a real blocker behind it, so all hits are gathered and
  // looked through.
  if (!collectInRadius(x, y, 8.0f, false, ignored == nullptr)) return true;
  for (const RayHit& hit : m_hitBuffer) {
    if (hit.object != ignored) return false;
  }
  return true;
}

Vec2 WorldState::findPlaceablePoint(float stepX, float stepY, float x, float y) {
  // The start point itself is not tested: with x = 10 and stepX = 4 the first tries are 14 and 18.
  // When every try fails the start comes back untested, so getting it back means that no place was
  // found.
  for (int step = 1; step <= kPlaceSearchSteps; ++step) {
    const float px = x + stepX * static_cast<float>(step);
    const float py = y + stepY * static_cast<float>(step);
    if (isPointPlaceable(px, py, nullptr)) return Vec2{px, py};
  }
  return Vec2{x, y};
}

bool WorldState::isSegmentClear(float x0, float y0, float x1, float y1, bool firstBlockerOnly) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  float nx = 0.0f;
  float ny = 0.0f;
  if (length > 0.0f) {
    // The offset is perpendicular to the segment and 8 long, so the two casts run along the sides
    // of a lane 16 wide. From (0, 0) to (10, 0) they run at y = 8 and y = -8. A segment of length
    // 0 keeps a zero offset, which avoids the division and casts at the point itself.
    nx = -dy / length * 8.0f;
    ny = dx / length * 8.0f;
  }
  if (castSegment(x0 + nx, y0 + ny, x1 + nx, y1 + ny, nullptr, true, firstBlockerOnly, -1.0f))
    return false;
  return !castSegment(x0 - nx, y0 - ny, x1 - nx, y1 - ny, nullptr, true, firstBlockerOnly, -1.0f);
}
