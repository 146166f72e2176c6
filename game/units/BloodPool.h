// BloodPool: the pool under a dead unit; it stays for the rest of the match.
// Once its world plays live, or is shown after a seek, it asks for the
// pools' effect, drawn from the unit's id and its time of death.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/units/CombatEffect.h"

class BloodPool : public CombatEffect {
  DECLARE_WORLD_OBJECT_CLASS(BloodPool)

 public:
  BloodPool();
  BloodPool(const BloodPool& other) = default;

  // Starts at the time (ms) under the unit and joins the world (see begin).
  void start(WorldState& world, std::int32_t unitId, float time);
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  std::int32_t getOwnerId() const override { return m_unitId; }
  // The playback time (ms) of the unit's death.
  float getDeathTime() const { return m_startTime; }
  const CarriedEffect& getEffect() const { return m_effect; }

 private:
  void spawnEffect(const WorldState& world);

  std::int32_t m_unitId = -1;
  CarriedEffect m_effect;
};
