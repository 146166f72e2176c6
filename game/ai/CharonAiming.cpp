// Aiming on the move: a unit that walks toward a wall looks past its corner
// rather than into it. Each edge of the unit's field of view is cast through
// the world; when it meets a wall, the view is turned so that edge passes
// just by the wall's corner (a full wall) or just over the end of a low wall.
#include <cmath>

#include "game/ai/Charon.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/RayHit.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr float kEdgeCastLength = 5000.0f;
constexpr float kAimDistance = 1000.0f;
// How near a side line the hit must lie to count as hitting that side.
constexpr float kSideTolerance = 3.0f;
// How far from the corner the edge of view is put.
constexpr float kCornerMargin = 6.0f;

enum class Side { kLeft, kRight, kTop, kBottom };

// The point the view edge is turned through, by the side of the box hit and
// the side of the view: near a corner of the face hit for a full wall, just
// beyond the end of the face for a low wall.
Vec2 cornerPoint(const RectF& box, Side side, bool lowWall, bool positive) {
  const float m = kCornerMargin;
  const float x0 = box.x;
  const float y0 = box.y;
  const float x1 = box.x + box.width;
  const float y1 = box.y + box.height;
  switch (side) {
    case Side::kLeft:
      if (!lowWall) return positive ? Vec2{x0, y1 - m} : Vec2{x0, y0 + m};
      return positive ? Vec2{x0, y0 - m} : Vec2{x0, y1 + m};
    case Side::kRight:
      if (!lowWall) return positive ? Vec2{x1, y0 + m} : Vec2{x1, y1 - m};
      return positive ? Vec2{x1, y1 + m} : Vec2{x1, y0 - m};
    case Side::kTop:
      if (!lowWall) return positive ? Vec2{x0 + m, y0} : Vec2{x1 - m, y0};
      return positive ? Vec2{x1 + m, y0} : Vec2{x0 - m, y0};
    case Side::kBottom:
      if (!lowWall) return positive ? Vec2{x1 - m, y1} : Vec2{x0 + m, y1};
      return positive ? Vec2{x0 - m, y1} : Vec2{x1 + m, y1};
  }
  return {};
}

}  // namespace

Vec2 Charon::getGoodMoveAimTarget(const Player& unit, WorldState& world, Vec2 origin,
                                  Vec2 target) {
  const float dx = target.x - origin.x;
  const float dy = target.y - origin.y;
  const float heading = headingFromXY(dx, dy);
  const PlayerData* data = unit.getPlayerData();
  const float halfView = (data != nullptr ? data->visAngle : unit.fovAngle) * 0.5f;
  const float a1 = wallCornerAdjust(world, origin, normaliseAngle180(heading - halfView), 1, nullptr);
  const float a2 = wallCornerAdjust(world, origin, normaliseAngle180(heading + halfView), -1, nullptr);
  const float adjust = std::fabs(a1) > std::fabs(a2) ? a1 : a2;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Unturned, the direction is the target's own, without a trip through the
  // angle.
  const Vec2 direction = adjust == 0.0f && length > 0.0f ? Vec2{dx / length, dy / length}
                                                         : headingToVector(heading + adjust);
  return {origin.x + kAimDistance * direction.x, origin.y + kAimDistance * direction.y};
}

float Charon::wallCornerAdjust(WorldState& world, Vec2 origin, float edgeHeading,
                               std::int32_t side, Vec2* point) {
  // The world's own hit buffer may be in use by the caller.
  thread_local RayHitBuffer hits;
  const Vec2 direction = headingToVector(edgeHeading);
  world.castSegmentInto(hits, origin.x, origin.y, origin.x + kEdgeCastLength * direction.x,
                        origin.y + kEdgeCastLength * direction.y, nullptr, true, false, -1.0f);
  const RayHit* wallHit = nullptr;
  for (const RayHit& hit : hits) {
    if (hit.object != nullptr && hit.object->isWall()) {
      wallHit = &hit;
      break;
    }
  }
  if (wallHit == nullptr) return 0.0f;

  const auto* wall = static_cast<const WallBlock*>(wallHit->object);
  const RectF& box = wall->getBox();
  const Vec2 at = wallHit->point;
  Side sideHit;
  if (std::fabs(at.x - box.x) <= kSideTolerance) {
    sideHit = Side::kLeft;
  } else if (std::fabs(at.x - (box.x + box.width)) <= kSideTolerance) {
    sideHit = Side::kRight;
  } else if (std::fabs(at.y - box.y) <= kSideTolerance) {
    sideHit = Side::kTop;
  } else if (std::fabs(at.y - (box.y + box.height)) <= kSideTolerance) {
    sideHit = Side::kBottom;
  } else {
    // The cast started inside the wall, away from its sides: nothing to pass.
    return 0.0f;
  }
  const Vec2 corner = cornerPoint(box, sideHit, wall->isLowWall(), side > 0);
  if (point != nullptr) *point = corner;
  // The shorter turn, so that the two edges' changes compare by size.
  return normaliseAngle180(headingFromXY(corner.x - origin.x, corner.y - origin.y) - edgeHeading);
}
