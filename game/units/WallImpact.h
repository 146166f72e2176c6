// WallImpact: where a bullet stopped in a wall, for 2000 ms after the hit.
// While the match is shown it carries the smoke that drifts off the wall.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/units/CombatEffect.h"

class SimulationHasher;

class WallImpact : public CombatEffect {
  DECLARE_WORLD_OBJECT_CLASS(WallImpact)

 public:
  WallImpact();
  WallImpact(const WallImpact& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Starts at the time (ms) and joins the world (see begin); the wall box
  // spans boxMin (x, 0, y) to boxMax (x + w, 80, y + h).
  void start(WorldState& world, const qvl::Vector3_s& point, const qvl::Vector3_s& normal,
             const qvl::Vector3_s& direction, const qvl::Vector3_s& boxMin,
             const qvl::Vector3_s& boxMax, float time);
  // Asks for the smoke once the world plays live, then as CombatEffect.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  std::int32_t getOwnerId() const override { return -1; }
  const qvl::Vector3_s& getPoint() const { return m_point; }
  const qvl::Vector3_s& getNormal() const { return m_normal; }
  const CarriedEffect& getEffect() const { return m_effect; }

 private:
  qvl::Vector3_s m_point;
  qvl::Vector3_s m_normal;
  qvl::Vector3_s m_direction;
  qvl::Vector3_s m_boxMin;
  qvl::Vector3_s m_boxMax;
  void spawnEffect(const WorldState& world);

  CarriedEffect m_effect;
};
