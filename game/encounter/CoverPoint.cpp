// The cover-point search of the computer opponent.
#include <array>
#include <cmath>
#include <limits>

#include "game/encounter/Geometry.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr int kCandidates = 11;
constexpr float kHalfSpan = 100.0f;
constexpr float kSpacing = 20.0f;
// A hit point that the enemy cannot see past the wall scores better.
constexpr float kBlockedFactor = 1.6666666f;

bool isLivingUnit(const WorldObject* object) {
  // An object that is no Player gives null from the cast and so counts as not living.
  const auto* unit = dynamic_cast<const Player*>(object);
  return unit != nullptr && unit->alive != 0;
}

}  // namespace

bool WorldState::findCoverPoint(const Player& unit, Vec2& out) {
  const Vec2 u = unit.getPosition();
  // Without player data the range is 0, so the range tests below rule out almost nothing.
  const float range = unit.getPlayerData() != nullptr ? unit.getPlayerData()->weaponArg1 : 0.0f;
  const float rangeSq = range * range;
  bool found = false;
  Vec2 best;
  float bestScore = std::numeric_limits<float>::max();
  RayHitBuffer hits;

  for (const WorldObject* enemy : m_units) {
    if (!isLivingUnit(enemy) || enemy->getTeam() == unit.getTeam()) continue;
    const Vec2 e = enemy->getPosition();
    const float length = std::sqrt(distanceSquared(e, u));
    // Keeps the divisions below from a zero length when the unit stands exactly on the enemy.
    if (!(length > 0.0f)) continue;
    const Vec2 d{(e.x - u.x) / length, (e.y - u.y) / length};
    const Vec2 p{-d.y, d.x};
    std::array<Vec2, kCandidates> candidates;
    for (int k = 0; k < kCandidates; ++k) {
      const float along = static_cast<float>(k) * kSpacing;
      // The 11 points lie on a line through the enemy, square to the line of sight, reaching 100
      // units to each side. With d = (1, 0) they run from (e.x, e.y - 100) to (e.x, e.y + 100); k
      // = 5 is the enemy's own place.
      candidates[static_cast<std::size_t>(k)] = {e.x + kHalfSpan * d.y + along * p.x,
                                                 e.y - kHalfSpan * d.x + along * p.y};
    }

    for (const Vec2& c : candidates) {
      // Cast to twice the candidate's distance, so a wall behind the candidate is found too.
      castSegmentInto(hits, u.x, u.y, u.x + 2.0f * (c.x - u.x), u.y + 2.0f * (c.y - u.y), nullptr,
                      true, false, -1.0f);
      const RayHit* wallHit = nullptr;
      for (const RayHit& hit : hits) {
        const auto* wall = dynamic_cast<const WallBlock*>(hit.object);
        if (wall != nullptr && !wall->isLowWall()) {
          wallHit = &hit;
          break;
        }
      }
      // Low walls were passed over above, so a line that meets only those drops the candidate as
      // well.
      if (wallHit == nullptr) continue;
      const Vec2 h = wallHit->point;
      // This also means that the unit itself, when it comes up among its side's units below,
      // cannot count as covering h.
      if (distanceSquared(h, u) <= rangeSq) continue;
      bool covered = false;
      // A friend's reach is measured with this unit's range, not with the friend's own.
      for (const WorldObject* friendUnit : m_units) {
        if (isLivingUnit(friendUnit) && friendUnit->getTeam() == unit.getTeam() &&
            distanceSquared(friendUnit->getPosition(), h) <= rangeSq) {
          covered = true;
          break;
        }
      }
      if (covered) continue;
      float score = distanceSquared(h, e);
      if (findFirstBlocker(h.x, h.y, e.x, e.y, nullptr, true) != nullptr) score *= kBlockedFactor;
      // Strictly less, so on equal scores the earlier candidate stays.
      if (score < bestScore) {
        bestScore = score;
        best = c;
        found = true;
      }
    }
  }
  // out is written on failure too, so a caller's earlier value does not survive.
  out = found ? best : Vec2{-1.0f, -1.0f};
  return found;
}
