/*
 * Places a short flash at the shooter's position, pointing along the shot, and asks the attached
 * sink for its visual. start sets owner and direction before begin; later tick or
 * showCarriedEffect spawns the visual when the carried effect says it is wanted.
 */
#include "game/units/MuzzleFlash.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"

#include <cmath>

IMPLEMENT_WORLD_OBJECT_CLASS(MuzzleFlash, CombatEffect)

MuzzleFlash::MuzzleFlash() : CombatEffect(kTypeMuzzleFlash, 150.0f) {}

void MuzzleFlash::start(WorldState& world, std::int32_t ownerId, float dirX, float dirY,
                        float time) {
  m_ownerId = ownerId;
  const float length = std::sqrt(dirX * dirX + dirY * dirY);
  // A zero direction stays zero instead of being divided by its length.
  if (length > 0.0f) {
    dirX /= length;
    dirY /= length;
  }
  m_direction = {dirX, 0.0f, dirY};
  const Vec2 p = unitPositionOr(world, ownerId, m_position);
  begin(world, p.x, p.y, time);
}

void MuzzleFlash::tick(WorldState& world) {
  if (m_effect.wanted(world)) spawnEffect(world);
  CombatEffect::tick(world);
}

void MuzzleFlash::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world)) spawnEffect(world);
}

void MuzzleFlash::spawnEffect(const WorldState& world) {
  // Both callers test m_effect first; the sink and the world's clock must exist by then.
  WorldEffectSink::attached()->spawnMuzzleFlash(m_effect.take(), *this, *world.clock());
}

void MuzzleFlash::hashSimulationState(SimulationHasher& hasher) const {
  CombatEffect::hashSimulationState(hasher);
  hasher.addFloat(m_direction.x);
  hasher.addFloat(m_direction.y);
  hasher.addFloat(m_direction.z);
}
