/*
 * Puts a lasting effect object at a unit's place and has the attached effect sink draw it, either
 * from the tick or when the world is shown.
 */
#include "game/units/BloodPool.h"

#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"

IMPLEMENT_WORLD_OBJECT_CLASS(BloodPool, CombatEffect)

BloodPool::BloodPool() : CombatEffect(kTypeBloodPool, -1.0f) {}

void BloodPool::start(WorldState& world, std::int32_t unitId, float time) {
  m_unitId = unitId;
  // When the world has no unit with that id, the pool stays at its current position.
  const Vec2 p = unitPositionOr(world, unitId, m_position);
  begin(world, p.x, p.y, time);
}

void BloodPool::tick(WorldState& world) {
  if (m_effect.wanted(world)) spawnEffect(world);
  CombatEffect::tick(world);
}

void BloodPool::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world)) spawnEffect(world);
}

void BloodPool::spawnEffect(const WorldState& world) {
  WorldEffectSink::attached()->spawnBloodPool(m_effect.take(), *this, *world.clock());
}
