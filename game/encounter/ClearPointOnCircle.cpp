/*
 * Tries up to 45 points around a circle, 8 degrees apart, for one reachable in a straight line
 * from the centre. The start angle is first adjusted for the zone's edges; the loop then goes
 * round once, keeping the latest free point in fallback so that out is set on every return.
 */
#include "game/encounter/ClearPointOnCircle.h"

#include <cmath>

#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStep = 0.13962634f;  // 8 degrees
constexpr int kSteps = 45;

// The game zone when the match has one; the turns then use a zone from (0, 0)
// 1000 units wide.
const Trigger* gameZone() {
  const VorskManager* manager = VorskManager::getInstance();
  return manager != nullptr ? manager->getGameZone() : nullptr;
}

}  // namespace

bool findClearPointOnCircle(WorldState* world, Vec2 centre, float radius, Vec2& out,
                            const WorldObject* ignored, bool wallsOnly, bool restrictToZone,
                            float startAngleDegrees) {
  Vec2 fallback{centre.x, centre.y - radius};
  float a0 = startAngleDegrees * kDegreesToRadians;
  const Trigger* zone = restrictToZone ? gameZone() : nullptr;
  if (restrictToZone) {
    const RectF area = zone != nullptr ? zone->rect : RectF{0.0f, 0.0f, 1000.0f, 0.0f};
    if (area.y > centre.y - radius) a0 -= kPi;
    // A circle past both x edges is turned for the low one only.
    if (area.x > centre.x - radius)
      a0 -= kPi * 0.5f;
    else if (area.x + area.width < centre.x + radius)
      a0 += kPi * 0.5f;
  }
  if (world == nullptr) {
    out = fallback;
    return false;
  }

  auto pointAt = [&](float angle) {
    return Vec2{centre.x + std::sin(angle) * radius, centre.y + std::cos(angle) * radius};
  };
  auto blocked = [&](Vec2 p) {
    return world->findFirstBlocker(centre.x, centre.y, p.x, p.y, ignored, wallsOnly) != nullptr;
  };
  bool run = false;
  for (int k = 0; k < kSteps; ++k) {
    const float theta = a0 + static_cast<float>(k) * kStep;
    const Vec2 p = pointAt(theta);
    // With restrictToZone but no game zone, zone is null: the start angle is still adjusted, yet
    // no point is passed over.
    if (zone != nullptr && !zone->rect.containsStrictly(p.x, p.y)) {
      run = false;
      continue;
    }
    if (blocked(p)) continue;
    fallback = p;
    // The first free point only sets run; a later one is returned if the angle after it is free
    // too. Free points at 0, 8 and 16 degrees give the one at 8.
    if (!run) {
      run = true;
      continue;
    }
    if (!blocked(pointAt(theta + kStep))) {
      out = p;
      return true;
    }
    run = false;
    ++k;  // the blocked next angle is not tried again
  }
  out = fallback;
  return false;
}
