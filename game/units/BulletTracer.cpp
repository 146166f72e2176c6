/*
 * Keeps the line of one shot: a head that the bullet moves, a fixed unit direction and an end
 * time. The tick and the showing of a world both ask the carried effect whether drawing is wanted,
 * and then pass it to the attached sink; the base class decides when the tracer leaves.
 */
#include "game/units/BulletTracer.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"

#include <cmath>

IMPLEMENT_WORLD_OBJECT_CLASS(BulletTracer, CombatEffect)

BulletTracer::BulletTracer() : CombatEffect(kTypeBulletTracer, 3000.0f) {}

void BulletTracer::start(WorldState& world, std::int32_t ownerId, std::int32_t targetId,
                         std::int32_t weaponCode, float time, const qvl::Vector3_s& point,
                         const qvl::Vector3_s& direction) {
  m_ownerId = ownerId;
  m_targetId = targetId;
  m_weaponCode = weaponCode;
  m_head = point;
  m_direction = direction;
  const float length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // A zero direction is stored unchanged instead of being divided by zero.
  if (length > 0.0f)
    m_direction = {direction.x / length, direction.y / length, direction.z / length};
  m_endTime = 0.0f;
  // Points here are x, up, y, so the ground position is taken from x and z.
  begin(world, point.x, point.z, time);
}

void BulletTracer::setHead(const qvl::Vector3_s& point, float endTime) {
  m_head = point;
  m_endTime = endTime;
}

void BulletTracer::tick(WorldState& world) {
  if (m_effect.wanted(world)) spawnEffect(world);
  CombatEffect::tick(world);
}

void BulletTracer::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world)) spawnEffect(world);
}

void BulletTracer::spawnEffect(const WorldState& world) {
  WorldEffectSink::attached()->spawnBulletTrail(m_effect.take(), *this, *world.clock());
}

// The base fields go in first; the owner's id is not among those added here.
void BulletTracer::hashSimulationState(SimulationHasher& hasher) const {
  CombatEffect::hashSimulationState(hasher);
  hasher.addFloat(m_head.x);
  hasher.addFloat(m_head.y);
  hasher.addFloat(m_head.z);
  hasher.addFloat(m_direction.x);
  hasher.addFloat(m_direction.y);
  hasher.addFloat(m_direction.z);
  hasher.addFloat(m_endTime);
  hasher.addI32(m_targetId);
  hasher.addI32(m_weaponCode);
}
