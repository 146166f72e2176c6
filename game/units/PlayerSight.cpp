// The units' sight tests as far as combat needs them now: walls between two
// places, without the view cone and without the line-of-sight cache.
#include "game/units/PlayerSight.h"

#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

namespace {

WorldState* currentWorld() {
  VorskManager* manager = VorskManager::getInstance();
  return manager != nullptr ? manager->getCurrentWorld() : nullptr;
}

// The low-wall rule between a viewer and a target of the given stances.
bool lowWallHides(Vec2 a, int stanceAtA, Vec2 b, const Player* unitAtB, const RectF& wall) {
  if (unitAtB == nullptr) return stanceAtA != Player::kStanding;
  const bool viewerStands = stanceAtA == Player::kStanding;
  const bool targetStands = unitAtB->stance == Player::kStanding;
  if (viewerStands && targetStands) return false;
  if (!viewerStands && !targetStands) return true;
  // The standing end sees over a low wall that lies well on its own side.
  if (viewerStands) return !segmentEntersNearStart(a, b, wall);
  return !segmentEntersNearStart(b, a, wall);
}

}  // namespace

bool isClearFromPoint(Vec2 a, int stanceAtA, Vec2 b, const Player* unitAtB, bool ignoreLowWalls) {
  WorldState* world = currentWorld();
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

bool Player::hasLineOfSight(Player* target, bool, bool ignoreLowWalls, float x, float y) {
  const Vec2 to = target != nullptr ? target->getPosition() : Vec2{x, y};
  return isClearFromPoint(getPosition(), stance, to, target, ignoreLowWalls);
}

bool Player::canSeeUnitInGameZone(Player& other) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr) {
    if (const Trigger* zone = manager->getGameZone()) {
      const Vec2 p = other.getPosition();
      if (!zone->rect.containsStrictly(p.x, p.y)) return false;
    }
  }
  return hasLineOfSight(&other, false, false, 0.0f, 0.0f);
}

void Player::reactToShot(Player*) {
  releaseSideGroup();
}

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
