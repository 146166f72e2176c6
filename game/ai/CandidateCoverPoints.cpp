#include "game/ai/CandidateCoverPoints.h"

#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "platform/script/RandomGenerator.h"

namespace {

// How far beyond a defended zone the search looks.
constexpr float kZoneMargin = 125.0f;
// The run time (ms) whose distance, shortened, sizes the search beside the unit.
constexpr float kRunTime = 5000.0f;
constexpr float kRunShare = 0.75f;
// A cover point stands this far in from the wall's end and this far off its side.
constexpr float kAlongWall = 40.0f;
constexpr float kOffWall = 20.0f;

}  // namespace

CoverPointSearch findCandidateCoverPoints(WorldState& world, const Player& unit,
                                          const UnitObjective& objective) {
  CoverPointSearch search;
  float sumX = 0.0f;
  float sumY = 0.0f;
  int enemies = 0;
  for (const WorldObject* object : world.getUnits()) {
    if (object->getTeam() == unit.getTeam()) continue;
    sumX += object->getPosition().x;
    sumY += object->getPosition().y;
    ++enemies;
  }
  if (enemies == 0) return search;
  const Vec2 c{sumX / static_cast<float>(enemies), sumY / static_cast<float>(enemies)};
  search.enemyCentre = c;
  const Vec2 u = unit.getPosition();
  const float dx = c.x - u.x;
  const float dy = c.y - u.y;
  // The axis the enemies lie along (the signed differences compared).
  const bool alongX = dy < dx;
  const float sx = dx > 0.0f ? 1.0f : -1.0f;
  const float sy = dy > 0.0f ? 1.0f : -1.0f;

  RectF area;
  if (objective.stance == AIObjective::kDefend && objective.zone != nullptr) {
    const RectF& zone = objective.zone->rect;
    area = {zone.x - kZoneMargin, zone.y - kZoneMargin, zone.width + 2.0f * kZoneMargin,
            zone.height + 2.0f * kZoneMargin};
  } else {
    const float r = kRunShare * unit.getMoveSpeed(false, false) * kRunTime;
    if (alongX)
      area = {sx > 0.0f ? u.x : u.x - r, u.y - r, r, 2.0f * r};
    else
      area = {u.x - r, sy > 0.0f ? u.y : u.y - r, 2.0f * r, r};
  }

  // Walls that run across the axis, shuffled by the game generator.
  std::vector<RectF> kept;
  world.collectInRect(area, false, false);
  for (const RayHit& hit : world.getHitBuffer()) {
    if (hit.object == nullptr) continue;
    const RectF& box = hit.object->getBox();
    if (alongX ? !(box.height > box.width) : !(box.width > box.height)) continue;
    const auto k = static_cast<std::uint32_t>(kept.size());
    const auto at = static_cast<std::uint32_t>(Sim::gameRandom().next()) % (k + 1);
    kept.insert(kept.begin() + at, box);
  }

  for (const RectF& b : kept) {
    Vec2 p;
    if (alongX) {
      p.x = sx < 0.0f ? b.x + kAlongWall : b.x + b.width - kAlongWall;
      p.y = sy < 0.0f ? b.y + b.height + kOffWall : b.y - kOffWall;
    } else {
      p.y = sy < 0.0f ? b.y + kAlongWall : b.y + b.height - kAlongWall;
      p.x = sx < 0.0f ? b.x + b.width - kOffWall : b.x + kOffWall;
    }
    search.points.push_back(p);
  }
  return search;
}
