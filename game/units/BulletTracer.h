// BulletTracer: the drawn line of a bullet from its start to its head, for 3000 ms after the shot.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/units/CombatEffect.h"

class SimulationHasher;

class BulletTracer : public CombatEffect {
  DECLARE_WORLD_OBJECT_CLASS(BulletTracer)

 public:
  BulletTracer();
  BulletTracer(const BulletTracer& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Starts at the time (ms) at the point along the direction (engine order:
  // x, up, y; normalised here), and joins the world (see begin).
  void start(WorldState& world, std::int32_t ownerId, std::int32_t targetId,
             std::int32_t weaponCode, float time, const qvl::Vector3_s& point,
             const qvl::Vector3_s& direction);
  // The head moves to the point; the end time is 0 while the bullet flies.
  void setHead(const qvl::Vector3_s& point, float endTime);
  // Asks for its effect once the world plays live, then as CombatEffect.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getEffect() const { return m_effect; }
  std::int32_t getOwnerId() const override { return m_ownerId; }
  std::int32_t getTargetId() const { return m_targetId; }
  std::int32_t getWeaponCode() const { return m_weaponCode; }
  const qvl::Vector3_s& getHead() const { return m_head; }
  const qvl::Vector3_s& getDirection() const { return m_direction; }
  float getEndTime() const { return m_endTime; }

 private:
  qvl::Vector3_s m_head;
  qvl::Vector3_s m_direction;
  float m_endTime = 0.0f;
  std::int32_t m_ownerId = -1;
  std::int32_t m_targetId = -1;
  std::int32_t m_weaponCode = 0;
  void spawnEffect(const WorldState& world);

  CarriedEffect m_effect;
};
