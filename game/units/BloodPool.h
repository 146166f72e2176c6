// BloodPool: the pool under a dead unit; it stays for the rest of the match.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/units/CombatEffect.h"

class BloodPool : public CombatEffect {
  DECLARE_WORLD_OBJECT_CLASS(BloodPool)

 public:
  BloodPool();
  BloodPool(const BloodPool& other) = default;

  // Starts at the time (ms) under the unit and joins the current world.
  void start(std::int32_t unitId, float time);
  std::int32_t getOwnerId() const override { return m_unitId; }

 private:
  std::int32_t m_unitId = -1;
};
