/*
 * Two layouts produce positions around a wall rectangle, and separate tests then judge a position
 * against walls, zones, sight lines and its own mirror image. The symmetry test builds on the
 * sight test, which casts into the world and reads back its hit buffer. The spread ordering works
 * on two finished lists and only rearranges them.
 */
#include "game/encounter/WallWiseSpots.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/StepsAcross.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"

std::vector<Vec2> sideLayoutSpots(const RectF& wall) {
  const float x = wall.x;
  const float y = wall.y;
  const float w = wall.width;
  const float h = wall.height;
  std::vector<Vec2> spots;
  const std::int32_t steps = stepsAcross(w <= h ? h : w, 40.0f);
  // A square wall takes this branch, so its spots go left and right. With h = 100 the offsets are
  // at most 20 and 60, since 100 fails t < h.
  if (w <= h && h > 20.0f) {
    float t = 20.0f;
    for (std::int32_t i = 0; i < steps && t < h; ++i, t += 40.0f) {
      spots.push_back({x - (20.0f + 8.0f * Platform::getRandom()), y + t});
      spots.push_back({x + w + 20.0f + 8.0f * Platform::getRandom(), y + t});
    }
  } else if (w > h && w > 20.0f) {
    float t = 20.0f;
    for (std::int32_t i = 0; i < steps && t < w; ++i, t += 40.0f) {
      spots.push_back({x + t, y - (20.0f + 8.0f * Platform::getRandom())});
      spots.push_back({x + t, y + h + 20.0f + 8.0f * Platform::getRandom()});
    }
  }
  return spots;
}

// No minimum length applies here, so four spots come back for a wall of any size. With h = 100 an
// upright wall gets them at y + 20 and y + 80.
std::vector<Vec2> cornerLayoutSpots(const RectF& wall) {
  const float x = wall.x;
  const float y = wall.y;
  const float w = wall.width;
  const float h = wall.height;
  std::vector<Vec2> spots;
  if (w <= h) {
    spots.push_back({x - 15.0f + 10.0f * Platform::getRandom(), y + 20.0f});
    spots.push_back({x - 15.0f + 10.0f * Platform::getRandom(), y + h - 20.0f});
    spots.push_back({x + w + 15.0f + 10.0f * Platform::getRandom(), y + 20.0f});
    spots.push_back({x + w + 15.0f + 10.0f * Platform::getRandom(), y + h - 20.0f});
  } else {
    spots.push_back({x + 20.0f, y - 15.0f + 10.0f * Platform::getRandom()});
    spots.push_back({x + w - 20.0f, y - 15.0f + 10.0f * Platform::getRandom()});
    spots.push_back({x + 20.0f, y + h + 15.0f + 10.0f * Platform::getRandom()});
    spots.push_back({x + w - 20.0f, y + h + 15.0f + 10.0f * Platform::getRandom()});
  }
  return spots;
}

Vec2 entryStartPosition(const EncounterPlayerEntry& entry) {
  // The entry's own plan takes precedence over the unit's first one. A plan without edges counts
  // as none, and the unit's position is used.
  const Plan* plan = entry.plan != nullptr ? entry.plan : entry.unit->getFirstPlan();
  if (plan != nullptr && plan->edges.Count() > 0) {
    const Waypoint& w = plan->edges[0]->getStartWaypoint();
    return {w.x, w.y};
  }
  return entry.unit->getPosition();
}

bool insideNoSpawnZone(Vec2 p, const std::vector<Trigger*>& noSpawnZones) {
  for (const Trigger* zone : noSpawnZones) {
    if (zone->rect.containsStrictly(p.x, p.y)) return true;
  }
  return false;
}

bool spotFitsEncounter(const Encounter& encounter, const Trigger& gameZone, Vec2 p,
                       const std::vector<Trigger*>& noSpawnZones) {
  const RectF box{p.x, p.y, kSpotBox, kSpotBox};
  const RectF& gz = gameZone.rect;
  if (encounter.getWalls().anyWallOverlaps(box)) return false;
  // Touching the zone's edge is allowed: in a zone from 0 to 100, p.x = 80 passes and 81 fails.
  if (box.x < gz.x || box.y < gz.y || box.x + kSpotBox > gz.x + gz.width ||
      box.y + kSpotBox > gz.y + gz.height)
    return false;
  return !insideNoSpawnZone(p, noSpawnZones);
}

// The old set is fetched before the link changes and deleted after it, so the world never points
// at a deleted set. The walls passed in must not already be the world's own.
void borrowWalls(WorldState& world, WallSet& walls) {
  WallSet* own = world.getWalls();
  world.setWallsLink(&walls);
  delete own;
}

bool wallLiesInZone(const RectF& wall, const Trigger& zone) {
  // The inequality flips the answer for an inverted zone, so a wall lying only partly inside one
  // passes.
  return rectContainsRect(zone.rect, wall) != zone.notZone;
}

bool isHiddenByWall(WorldState& world, Vec2 spot, Vec2 target, bool fullWallsOnly) {
  world.castSegment(spot.x, spot.y, target.x, target.y, nullptr, true, false, -1.0f);
  for (const RayHit& hit : world.getHitBuffer()) {
    if (hit.object == nullptr || !hit.object->isWall()) continue;
    // A skipped low wall does not end the search, because a full wall elsewhere in the buffer
    // still hides the spot.
    if (!fullWallsOnly || !static_cast<const WallBlock*>(hit.object)->isLowWall()) return true;
  }
  return false;
}

float mirroredX(float x) {
  const VorskManager* manager = VorskManager::getInstance();
  const float line = manager != nullptr ? manager->symPoint : 0.0f;
  // With the line at 50, x = 30 gives 70. Without a manager the line is 0 and x just changes sign.
  return line - (x - line);
}

bool passesSymmetricCheck(WorldState& world, Vec2 spot, float minDist) {
  const float m = mirroredX(spot.x);
  // The gap to the mirror is twice the distance to the line, so a minDist of 100 needs a spot at
  // least 50 away from it.
  if (minDist != -1.0f && std::fabs(m - spot.x) < minDist) return false;
  return isHiddenByWall(world, {m, spot.y}, spot, true);
}

namespace {

float nearestDistanceSq(Vec2 p, const std::vector<Vec2>& others) {
  float best = 10000000.0f;
  bool any = false;
  for (const Vec2& o : others) {
    const float d = (p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y);
    // The first distance always replaces the starting value, even when larger, so that value is
    // returned only for an empty list.
    if (!any || d < best) best = d;
    any = true;
  }
  return best;
}

// For spots (0,0) and (50,0) against (60,0) the keys are 3600 and 100, so (0,0) comes first. An
// empty other side gives equal keys and leaves the order unchanged.
std::vector<Vec2> bySpread(const std::vector<Vec2>& spots, const std::vector<Vec2>& others) {
  std::vector<std::pair<float, Vec2>> keyed;
  for (const Vec2& p : spots) keyed.push_back({nearestDistanceSq(p, others), p});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Vec2> ordered;
  for (const auto& entry : keyed) ordered.push_back(entry.second);
  return ordered;
}

}  // namespace

void orderSpotsBySpread(std::vector<Vec2>& side1, std::vector<Vec2>& side2) {
  std::vector<Vec2> ordered1 = bySpread(side1, side2);
  std::vector<Vec2> ordered2 = bySpread(side2, side1);
  side1.swap(ordered1);
  side2.swap(ordered2);
}
