// UnitImpact: the impact on a hit unit, for 6000 ms after the hit.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/units/CombatEffect.h"

class SimulationHasher;

class UnitImpact : public CombatEffect {
  DECLARE_WORLD_OBJECT_CLASS(UnitImpact)

 public:
  UnitImpact();
  UnitImpact(const UnitImpact& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Source types.
  static constexpr std::int32_t kFromBullet = 2;
  static constexpr std::int32_t kFromExplosion = 9;

  // Starts at the time (ms) on the victim and joins the world (see begin).
  void start(WorldState& world, float time, std::int32_t victimId, const qvl::Vector3_s& position,
             const qvl::Vector3_s& direction, std::int32_t sourceType);
  // Asks for its effect once the world plays live, then as CombatEffect.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getEffect() const { return m_effect; }
  std::int32_t getOwnerId() const override { return m_victimId; }
  std::int32_t getSourceType() const { return m_sourceType; }
  const qvl::Vector3_s& getImpactPosition() const { return m_impactPosition; }
  const qvl::Vector3_s& getDirection() const { return m_direction; }

 private:
  qvl::Vector3_s m_impactPosition;
  qvl::Vector3_s m_direction;
  std::int32_t m_victimId = -1;
  std::int32_t m_sourceType = kFromBullet;
  void spawnEffect(const WorldState& world);

  CarriedEffect m_effect;
};
