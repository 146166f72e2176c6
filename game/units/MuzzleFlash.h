// MuzzleFlash: the flash at a gun's muzzle, for 150 ms after the shot.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/units/CombatEffect.h"

class SimulationHasher;

class MuzzleFlash : public CombatEffect {
  DECLARE_WORLD_OBJECT_CLASS(MuzzleFlash)

 public:
  MuzzleFlash();
  MuzzleFlash(const MuzzleFlash& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Starts at the time (ms) for the shooter, pointing along the direction
  // (normalised here), and joins the world (see begin).
  void start(WorldState& world, std::int32_t ownerId, float dirX, float dirY, float time);
  // Asks for its effect once the world plays live, then as CombatEffect.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getEffect() const { return m_effect; }
  std::int32_t getOwnerId() const override { return m_ownerId; }
  const qvl::Vector3_s& getDirection() const { return m_direction; }

 private:
  std::int32_t m_ownerId = -1;
  // (x, 0, y).
  qvl::Vector3_s m_direction;
  void spawnEffect(const WorldState& world);

  CarriedEffect m_effect;
};
