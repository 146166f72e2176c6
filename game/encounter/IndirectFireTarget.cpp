/*
 * Picks the nearest opposing player still in play within the unit's maximum range, in one pass
 * over the unit list. Distance alone decides; walls and sight are not tested. The output is
 * written only on success.
 */
#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

bool WorldState::findIndirectFireTarget(const Player& unit, Vec2& out) const {
  const PlayerData* data = unit.getPlayerData();
  if (data == nullptr) return false;
  const Vec2 from = unit.getPosition();
  // Squares are compared throughout, which needs no square root.
  const float rangeSq = data->maxRange * data->maxRange;
  const Player* nearest = nullptr;
  float nearestSq = 0.0f;
  for (const WorldObject* object : m_units) {
    const auto* enemy = dynamic_cast<const Player*>(object);
    if (enemy == nullptr || enemy == &unit || !unit.isOnOtherTeam(enemy) || enemy->isOutOfPlay())
      continue;
    const Vec2 at = enemy->getPosition();
    const float dSq = distanceSquared(at, from);
    // An enemy exactly at maximum range still counts.
    if (dSq > rangeSq) continue;
    // The first of equally near enemies in list order.
    if (nearest == nullptr || dSq < nearestSq) {
      nearest = enemy;
      nearestSq = dSq;
    }
  }
  if (nearest == nullptr) return false;
  out = nearest->getPosition();
  return true;
}
