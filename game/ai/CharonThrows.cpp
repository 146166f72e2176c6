// The throws of indirect-fire units: the cell ratings of projectile types 1
// (explodes where it first hits) and 2 (a grenade that bounces), the grenade
// throw search over 16 headings with one bounce, and the choice of the throw
// length by grenade flights simulated on the job manager's workers.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/thread/JobCounter.h"
#include "engine/core/thread/JobManager.h"
#include "game/ai/Charon.h"
#include "game/ai/ThrowJob.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/RayHit.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr std::int32_t kImpactProjectile = 1;
constexpr std::int32_t kGrenadeProjectile = 2;
constexpr std::int32_t kGrenadeTeam = 2;
// An impact whose blast a wall keeps from the enemy counts as farther away.
constexpr float kBlockedFactor = 1.6666666f;
constexpr std::array<float, 5> kImpactOffsets{100.0f, 50.0f, 0.0f, -50.0f, -100.0f};
constexpr int kHeadings = 16;
constexpr float kHeadingStep = 22.5f;
constexpr float kThrowReach = 400.0f;
constexpr float kNoThrowYet = 2000000.0f;
constexpr int kLengthSteps = 4;
constexpr int kJobPriority = 4;
constexpr int kWaitSliceMs = 100;

// True when a wall lies between a blast at blast and the point. The test
// starts one unit from the blast towards the point, so that the face the
// projectile struck or the grenade bounced off does not count as a wall
// between them by merely touching the blast point.
bool blastBlocked(WorldState& world, Vec2 blast, Vec2 point) {
  const float length = distanceBetween(blast, point);
  Vec2 from = point;
  if (length > 1.0f) {
    from = {blast.x + (point.x - blast.x) / length, blast.y + (point.y - blast.y) / length};
  }
  return world.findFirstBlocker(from.x, from.y, point.x, point.y, nullptr, true) != nullptr;
}

// Writes the throw rating into the cell when the cell's rate is 0 or below
// it. A rating of 0 (no impact point) leaves a losing cell losing: a missing
// throw says nothing about the enemy that wins there.
void applyThrowRating(OccupancyCell& cell, float rating, Vec2 aim) {
  if (!(cell.rate == 0.0f || (rating > 0.0f && cell.rate < rating))) return;
  cell.rate = rating;
  cell.time = 0.0f;
  cell.aimX = aim.x;
  cell.aimY = aim.y;
}

// The point near the enemy that a type-1 shot from the unit should aim at,
// and the squared distance of its impact from the enemy (longer when a wall
// keeps the blast from it); false when no shot would strike beyond the
// unit's minimum distance.
bool findImpactPoint(WorldState& world, const Player& unit, const Player& enemy, float minDistance,
                     Vec2& aim, float& impactDistanceSq) {
  const Vec2 u = unit.getPosition();
  const Vec2 e = enemy.getPosition();
  const float length = distanceBetween(u, e);
  if (!(length > 0.0f)) return false;
  const Vec2 n{(e.x - u.x) / length, (e.y - u.y) / length};
  const Vec2 q{n.y, -n.x};
  bool found = false;
  for (const float offset : kImpactOffsets) {
    const Vec2 p{e.x + offset * q.x, e.y + offset * q.y};
    if (!world.castSegment(u.x, u.y, u.x + 2.0f * (p.x - u.x), u.y + 2.0f * (p.y - u.y), &unit,
                           false, false, -1.0f))
      continue;
    const Vec2 h = world.getHitBuffer().front().point;
    if (!(distanceSquared(h, u) > minDistance * minDistance)) continue;
    float d = distanceSquared(h, e);
    if (blastBlocked(world, h, e)) d *= kBlockedFactor;
    if (!found || d < impactDistanceSq) {
      found = true;
      impactDistanceSq = d;
      aim = p;
    }
  }
  return found;
}

// The path of a grenade thrown 400 units along the direction, with one
// bounce off the first wall in its way: from to bend, then bend to end
// (bend equals end without a bounce).
struct ThrowPath {
  Vec2 from;
  Vec2 bend;
  Vec2 end;
};

ThrowPath tracePath(WorldState& world, const Player& thrower, Vec2 direction) {
  const Vec2 t = thrower.getPosition();
  const Vec2 reach{t.x + kThrowReach * direction.x, t.y + kThrowReach * direction.y};
  if (!world.castSegment(t.x, t.y, reach.x, reach.y, &thrower, true, false, -1.0f))
    return {t, reach, reach};
  const RayHit hit = world.getHitBuffer().front();
  const float remaining = kThrowReach - distanceBetween(hit.point, t);
  Vec2 bounce = direction;
  if (hit.normal.x != 0.0f)
    bounce.x = -bounce.x;
  else if (hit.normal.y != 0.0f)
    bounce.y = -bounce.y;
  const Vec2 h = hit.point;
  Vec2 end{h.x + remaining * bounce.x, h.y + remaining * bounce.y};
  // The wall bounced off lies behind the bounce; it would be hit at its start.
  if (world.castSegment(h.x, h.y, end.x, end.y, hit.object, true, false, -1.0f))
    end = world.getHitBuffer().front().point;
  return {t, h, end};
}

// Runs the jobs and returns once every one has run: all but the last on the
// job manager's workers (inline when it has none or refuses one), the last on
// the calling thread while the workers fly the others, since a flight is too
// short to be worth waiting idle for.
void runThrowJobs(ThrowJob* jobs, int count) {
  qvl::JobManager_c* manager = qvl::JobManager_c::GetInstance();
  const bool workers = manager != nullptr && manager->GetWorkerCount() > 0;
  qvl::JobCounter_c counter;
  for (int i = 0; i + 1 < count; ++i) {
    if (!workers ||
        !manager->AddJob(kJobPriority, runThrowJob, &jobs[i], nullptr, &counter, "ThrowJob"))
      runThrowJob(&jobs[i], nullptr);
  }
  if (count > 0) runThrowJob(&jobs[count - 1], nullptr);
  while (!counter.WaitFor(kWaitSliceMs)) {
  }
}

}  // namespace

void Charon::rateThrow(OccupancyCell& cell, Player& unit, Player& enemy, WorldState& world,
                       Vec2 start) {
  const PlayerData* data = unit.getPlayerData();
  if (data == nullptr) return;
  const Vec2 u = unit.getPosition();
  const float moved = distanceBetween(u, start);
  if (data->projectileType == kImpactProjectile) {
    Vec2 aim{-1.0f, -1.0f};
    float impactDistanceSq = 0.0f;
    float rating = 0.0f;
    if (findImpactPoint(world, unit, enemy, data->weaponArg1, aim, impactDistanceSq)) {
      rating = std::max(0.0f, 200.0f - std::sqrt(impactDistanceSq)) + 1000.0f -
               80.0f * linearRamp(moved, 0.0f, 200.0f) - 500.0f * linearRamp(moved, 200.0f, 500.0f);
    }
    applyThrowRating(cell, rating, aim);
  } else if (data->projectileType == kGrenadeProjectile && unit.getTeam() == kGrenadeTeam) {
    Vec2 throwVector;
    float miss = 0.0f;
    if (!findGrenadeThrow(unit, enemy, world, throwVector, miss)) return;
    const float rating =
        std::max(0.0f, 400.0f - miss) + 1000.0f - 80.0f * linearRamp(moved, 0.0f, 500.0f);
    applyThrowRating(cell, rating, {u.x + throwVector.x, u.y + throwVector.y});
  }
}

bool Charon::findGrenadeThrow(Player& thrower, Player& target, WorldState& world, Vec2& throwVector,
                              float& missDistance) {
  const PlayerData* data = thrower.getPlayerData();
  if (data == nullptr) return false;
  const float blastRadius = data->weaponArg1;
  const Vec2 t = thrower.getPosition();
  const Vec2 e = target.getPosition();
  if (distanceBetween(e, t) > blastRadius + kThrowReach || thrower.getTeam() == target.getTeam())
    return false;
  float best = kNoThrowYet;
  bool found = false;
  Vec2 chosen;
  for (int k = 0; k < kHeadings; ++k) {
    const Vec2 direction = headingToVector(-180.0f + kHeadingStep * static_cast<float>(k));
    const ThrowPath path = tracePath(world, thrower, direction);
    Vec2 c = closestPointOnSegment(path.from, path.bend, e, true);
    const Vec2 afterBounce = closestPointOnSegment(path.bend, path.end, e, true);
    if (distanceSquared(afterBounce, e) < distanceSquared(c, e)) c = afterBounce;
    const float missSq = distanceSquared(c, e);
    if (!(std::sqrt(missSq) < blastRadius) || !(missSq < best) || blastBlocked(world, c, e))
      continue;
    // A blast within its own radius is acceptable only behind a wall.
    const float fromThrower = distanceBetween(c, t);
    if (fromThrower > blastRadius || (fromThrower < blastRadius && blastBlocked(world, c, t))) {
      best = missSq;
      found = true;
      chosen = direction;
    }
  }
  if (found) refineThrowDistance(throwVector, thrower, world, chosen, e, missDistance);
  return found;
}

void Charon::refineThrowDistance(Vec2& throwVector, Player& thrower, WorldState& world,
                                 Vec2 direction, Vec2 target, float& missDistance) {
  const PlayerData* data = thrower.getPlayerData();
  const float step = (data != nullptr ? data->weaponArg3 : 0.0f) / 5.0f;
  auto jobFor = [&](float length) {
    return ThrowJob{&thrower, &world, direction.x * length, direction.y * length, 0.0f, 0.0f};
  };
  auto missOf = [&](const ThrowJob& job) {
    return distanceBetween({job.restX, job.restY}, target);
  };

  std::array<ThrowJob, kLengthSteps> lengths;
  for (int i = 0; i < kLengthSteps; ++i) lengths[i] = jobFor(static_cast<float>(i + 1) * step);
  runThrowJobs(lengths.data(), kLengthSteps);
  // Read in index order, so that the choice never depends on which worker
  // finished first.
  int bestIndex = 0;
  for (int i = 1; i < kLengthSteps; ++i) {
    if (missOf(lengths[i]) < missOf(lengths[bestIndex])) bestIndex = i;
  }
  const float bestLength = static_cast<float>(bestIndex + 1) * step;

  const float shorterLength = bestLength - 2.0f * step / 3.0f;
  ThrowJob shorter = jobFor(shorterLength);
  runThrowJobs(&shorter, 1);
  const bool keepBest = missOf(lengths[bestIndex]) < missOf(shorter);
  const float length = keepBest ? bestLength : shorterLength;
  throwVector = {direction.x * length, direction.y * length};
  missDistance = keepBest ? missOf(lengths[bestIndex]) : missOf(shorter);
}
