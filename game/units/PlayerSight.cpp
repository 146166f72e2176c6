// The units' sight tests: the view cone, line of sight over full and low
// walls with the stance rules, and the cover value a target has. Wall answers
// that do not depend on stances go through the line-of-sight cache.
#include "game/encounter/WorldLookups.h"
#include "game/sim/MatchRules.h"
#include "game/units/PlayerSight.h"

#include <bit>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/LineOfSightCache.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {


// Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2. Whole coordinates let nearby positions
// share one cache entry.
Vec2 rounded(Vec2 p) {
  return {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
}

Vec2 minus(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}

float lengthSq(Vec2 v) {
  return v.x * v.x + v.y * v.y;
}

// The walls on the segment from a to b. The cast always runs from the end
// with the smaller bit pattern, so that a pair gives the same answer from
// either side and the cache's reverse entry is the cast's own answer.
struct WallsOnSegment {
  // Once this is set, lowWalls may be incomplete, because collecting stops at the first full wall.
  // Test it before using the list.
  bool fullWall = false;
  std::vector<const WallBlock*> lowWalls;
};

// Only adds to the result, so it must be passed in empty. The hits stay in one buffer per thread,
// which a nested call on that thread would overwrite.
void collectWalls(WallsOnSegment& out, WorldState& world, Vec2 a, Vec2 b, const Player* viewer) {
  thread_local RayHitBuffer hits;
  const auto key = [](Vec2 p) {
    // Compares x first and y on a tie. The order need not be numeric, just the same for both
    // directions: negative numbers have the sign bit set and sort after positive ones.
    return std::make_pair(std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y));
  };
  if (key(b) < key(a)) std::swap(a, b);
  world.castSegmentInto(hits, a.x, a.y, b.x, b.y, viewer, true, false, -1.0f);
  for (const RayHit& hit : hits) {
    const auto* wall = dynamic_cast<const WallBlock*>(hit.object);
    if (wall == nullptr) continue;
    if (!wall->isLowWall()) {
      out.fullWall = true;
      return;
    }
    out.lowWalls.push_back(wall);
  }
}

// The entry points of the segment into the rectangle from each end.
bool entryPoints(Vec2 v, Vec2 t, const RectF& rect, Vec2& fromV, Vec2& fromT) {
  // The two calls swap the segment's ends, so each returns the crossing met first from its own
  // side. The parameter and normal are discarded, and on false the points must not be used.
  float param = 0.0f;
  Vec2 normal;
  if (!segmentIntersectsRect(rect, v, t, param, normal, fromV)) return false;
  return segmentIntersectsRect(rect, t, v, param, normal, fromT);
}

// The low-wall rule between a viewer and a target of the given stances.
bool lowWallHides(Vec2 a, int stanceAtA, Vec2 b, const Player* unitAtB, const RectF& wall) {
  // With no unit at the far end, only the stance at the near end counts. Otherwise two standing
  // units see over the wall and two low ones do not.
  if (unitAtB == nullptr) return stanceAtA != Player::kStanding;
  const bool viewerStands = stanceAtA == Player::kStanding;
  const bool targetStands = unitAtB->stance == Player::kStanding;
  if (viewerStands && targetStands) return false;
  if (!viewerStands && !targetStands) return true;
  // With one unit standing, the test starts from the standing unit's end in both cases, so
  // exchanging viewer and target gives the same answer.
  if (viewerStands) return !segmentEntersNearStart(a, b, wall);
  return !segmentEntersNearStart(b, a, wall);
}

// The low-wall rule of a sight test towards a point: a viewer that is not
// standing never sees past one; a standing viewer does unless the point lies
// nearer the wall than the viewer.
bool lowWallHidesPoint(Vec2 v, int stanceAtV, Vec2 t, const RectF& wall) {
  if (stanceAtV != Player::kStanding) return true;
  Vec2 p1;
  Vec2 p2;
  if (!entryPoints(v, t, wall, p1, p2)) return false;
  // Compares squared distances. With the viewer 10 from the wall, a point 4 behind it is hidden
  // (16 < 100), while one 12 behind it is seen (144). Equal distances do not hide.
  return lengthSq({t.x - p2.x, t.y - p2.y}) < lengthSq({v.x - p1.x, v.y - p1.y});
}

// The wall part of a sight test from v to t: the cache first, then the cast.
bool wallsLetThrough(const Player& viewer, Vec2 v, Vec2 t, const Player* target,
                     bool ignoreLowWalls) {
  // A cached answer holds for every stance: visible is stored only when the segment met no wall at
  // all, and blocked only for a full wall.
  LineOfSightCache& cache = LineOfSightCache::instance();
  const std::int32_t known = cache.lookup(v, t);
  if (known == LineOfSightCache::kVisible) return true;
  if (known == LineOfSightCache::kBlocked) return false;
  WorldState* world = currentMatchWorld();
  // Without a world the view counts as open, and nothing is stored, so the answer does not outlast
  // that moment.
  if (world == nullptr) return true;
  WallsOnSegment walls;
  collectWalls(walls, *world, v, t, &viewer);
  if (walls.fullWall) {
    cache.store(v, t, false);
    return false;
  }
  if (walls.lowWalls.empty()) {
    cache.store(v, t, true);
    return true;
  }
  // Answers that depend on low walls depend on stances and stay out of the cache.
  if (ignoreLowWalls) return true;
  // One hiding wall is enough; the view is open only if every low wall on the segment lets it
  // through.
  for (const WallBlock* wall : walls.lowWalls) {
    const bool hides = target != nullptr
                           ? lowWallHides(v, viewer.stance, t, target, wall->getBox())
                           : lowWallHidesPoint(v, viewer.stance, t, wall->getBox());
    if (hides) return false;
  }
  return true;
}

}  // namespace

// Takes the stance at the start point instead of a viewing unit, so it suits a position where no
// unit stands. It casts each time and neither reads nor fills the cache.
bool isClearFromPoint(Vec2 a, int stanceAtA, Vec2 b, const Player* unitAtB, bool ignoreLowWalls) {
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return true;
  RayHitBuffer hits;
  world->castSegmentInto(hits, a.x, a.y, b.x, b.y, unitAtB, true, false, -1.0f);
  for (const RayHit& hit : hits) {
    const auto* wall = dynamic_cast<const WallBlock*>(hit.object);
    if (wall == nullptr) continue;
    if (!wall->isLowWall()) return false;
    if (ignoreLowWalls) continue;
    if (lowWallHides(a, stanceAtA, b, unitAtB, wall->getBox())) return false;
  }
  return true;
}

bool Player::isInViewCone(const Player* other) const {
  return isInViewConeScaled(other, 1.0f);
}

// The factor widens the angle but not the range. With a fovAngle of 90 and a factor of 1.5 the
// limit is 67.5 to either side.
bool Player::isInViewConeScaled(const Player* other, float factor) const {
  if (other == nullptr || playerData == nullptr) return false;
  const Vec2 d = minus(other->getPosition(), getPosition());
  if (lengthSq(d) > playerData->maxVisRange * playerData->maxVisRange) return false;
  return angleBetweenHeadings(m_heading, headingFromVector(d)) <= fovAngle * 0.5f * factor;
}

// Tests the target's position, or x and y when the target is null. With skipCone set, neither
// range nor heading matters and the walls alone decide.
bool Player::hasLineOfSight(const Player* target, bool skipCone, bool ignoreLowWalls, float x,
                            float y) const {
  const Vec2 t = rounded(target != nullptr ? target->getPosition() : Vec2{x, y});
  const Vec2 v = rounded(getPosition());
  if (!skipCone) {
    // Without playerData the range is 0 and the cone test fails for every point, even one at the
    // unit's own position, where both sides of its last comparison are 0.
    const float range = playerData != nullptr ? playerData->maxVisRange : 0.0f;
    const Vec2 d = minus(t, v);
    const float distSq = lengthSq(d);
    if (distSq > range * range) return false;
    const Vec2 view = headingToVector(m_heading);
    const float dot = d.x * view.x + d.y * view.y;
    // Compares squared cosines to avoid a root; the sign is lost by squaring, so points behind are
    // refused first. With fovCosSq 0.5 and a view along x, an offset of (3,2) passes as 6.5 < 9,
    // while (2,3) fails as 6.5 >= 4.
    if (dot < 0.0f || fovCosSq * distSq >= dot * dot) return false;
  }
  return wallsLetThrough(*this, v, t, target, ignoreLowWalls);
}

// Relies on the direction and range stored by refreshViewCopies, so it sees by the heading of the
// last refresh. Positions are not rounded here, unlike in hasLineOfSight, so the two can look up
// different cache entries.
bool Player::canSeeUnit(const Player* target) const {
  if (target == nullptr) return false;
  const Vec2 v = getPosition();
  const Vec2 t = target->getPosition();
  const Vec2 d = minus(t, v);
  const float distSq = lengthSq(d);
  const float dot = d.x * viewDirX + d.y * viewDirY;
  if (dot < 0.0f || fovCosSq * distSq >= dot * dot) return false;
  if (distSq > visRangeSq) return false;
  return wallsLetThrough(*this, v, t, target, false);
}

// Call this after a change of heading or playerData and before canSeeUnit. It does not touch
// fovCosSq.
void Player::refreshViewCopies() {
  const float range = playerData != nullptr ? playerData->maxVisRange : 0.0f;
  visRangeSq = range * range;
  const Vec2 view = headingToVector(m_heading);
  viewDirX = view.x;
  viewDirY = view.y;
}

// Returns 0 for no cover up to 1 for fully hidden. A target outside the cone gives 0, which
// therefore does not prove that it can be seen.
float Player::coverValue(const Player* target, bool skipCone) const {
  if (target == nullptr) return 0.0f;
  const Vec2 t = rounded(target->getPosition());
  const Vec2 v = rounded(getPosition());
  if (!skipCone && angleBetweenHeadings(m_heading, headingFromVector(minus(t, v))) > fovAngle * 0.5f)
    return 0.0f;
  LineOfSightCache& cache = LineOfSightCache::instance();
  const std::int32_t known = cache.lookup(v, t);
  if (known == LineOfSightCache::kBlocked) return 1.0f;
  float cover = 0.0f;
  // A cached visible answer means there are no walls on the segment, so the cast and the wall loop
  // are skipped.
  if (known == LineOfSightCache::kUnknown) {
    WallsOnSegment walls;
    if (WorldState* world = currentMatchWorld()) collectWalls(walls, *world, v, t, this);
    if (walls.fullWall) {
      cache.store(v, t, false);
      return 1.0f;
    }
    if (walls.lowWalls.empty()) cache.store(v, t, true);
    const bool viewerStands = stance == kStanding;
    const bool targetStands = target->stance == kStanding;
    for (const WallBlock* wall : walls.lowWalls) {
      Vec2 p1;
      Vec2 p2;
      if (!entryPoints(v, t, wall->getBox(), p1, p2)) continue;
      // Both distances are squared, so the factors below act on squares. With the viewer 10 from
      // the wall, a target 6 behind it gets 0.6 (36 < 50), one at 9 gets 0.3 (81 < 200) and one at
      // 15 gets nothing.
      const float nearViewer = lengthSq(minus(v, p1));
      const float nearTarget = lengthSq(minus(t, p2));
      float c = 0.0f;
      if (nearTarget < 2.0f * nearViewer) c = 0.3f;
      if (nearTarget < nearViewer * 0.5f) c = 0.6f;
      // Several walls do not add up; the best one counts.
      cover = std::max(cover, c);
      // Hides the target fully when both are low, or when one is low and closer to the wall than
      // the standing one.
      if (!viewerStands && !targetStands) return 1.0f;
      if (!viewerStands && nearTarget > nearViewer) return 1.0f;
      if (viewerStands && !targetStands && nearTarget < nearViewer) return 1.0f;
    }
  }
  if (target->stance == kProne) cover = std::max(cover, 0.6f);
  // Added on top of the wall or prone cover, hence the cap: 0.6 with a bonus of 0.5 gives 1, not
  // 1.1.
  cover += runningCoverBonus(*target, v, t);
  return std::min(cover, 1.0f);
}

// Rewards only motion across the line of sight; a target running straight at the viewer or away
// from it gains nothing.
float Player::runningCoverBonus(const Player& target, Vec2 v, Vec2 t) const {
  const VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) return 0.0f;
  const bool qualifies =
      target.stance != kProne &&
      (target.aimMode != kNoAim || (match->isSinglePlayer() && !target.prioritisedIds.IsEmpty()));
  // Under this rule, a target with sightReaction set earns the bonus only while it aims or has a
  // prioritised unit, and is not prone.
  if (matchRules().moveAndShoot && !qualifies && target.sightReaction != 0) return 0.0f;
  const Vec2 velocity{target.velocityX, target.velocityY};
  if (velocity.x == 0.0f && velocity.y == 0.0f) return 0.0f;
  const Vec2 d = minus(t, v);
  const float length = std::sqrt(lengthSq(d));
  // Two units on the same rounded point have no direction between them, and the division below
  // needs one.
  if (length == 0.0f) return 0.0f;
  const Vec2 n{d.x / length, d.y / length};
  const float along = velocity.x * n.x + velocity.y * n.y;
  // Subtracting the part along the line leaves the sideways part: a velocity of (3,4) with the
  // line along x has 3 along it and 4 across.
  const Vec2 side{velocity.x - along * n.x, velocity.y - along * n.y};
  const float sideways = std::sqrt(lengthSq(side));
  return linearRamp(sideways, 0.0f, matchRules().runCoverRange) * matchRules().runCoverValue;
}

bool Player::canSeeUnitInGameZone(Player& other) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr) {
    if (const Trigger* zone = manager->getGameZone()) {
      const Vec2 p = other.getPosition();
      // A unit exactly on the zone's border counts as outside. Without a manager or a zone, the
      // sight test alone decides.
      if (!zone->rect.containsStrictly(p.x, p.y)) return false;
    }
  }
  return hasLineOfSight(&other, false, false, 0.0f, 0.0f);
}

// Stores the noise that reactToHeardNoise works from, and a later one overwrites it. A source
// already listed in seenEnemyIds is ignored, so it cannot replace a noise from another unit.
void Player::noticeShot(Player* source, float x, float y, bool fromSight) {
  if (source == nullptr) return;
  for (std::int32_t id : seenEnemyIds) {
    if (id == source->getId()) return;
  }
  heardNoise = 1;
  heardX = x;
  heardY = y;
  heardUnitId = source->getId();
  noiseFromSight = fromSight ? 1 : 0;
}
