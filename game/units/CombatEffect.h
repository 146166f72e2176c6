// CombatEffect: the base of the short-lived effect objects of shots (muzzle
// flash, tracer, blood pool, unit and wall impacts, shot trail). Each starts
// at a playback time and leaves the world by simulated time, a fixed time
// after its start, whether the match is watched or not: what the player
// sees of it is drawn by the presentation, which never decides its life.
#pragma once

#include <cstdint>

#include "game/encounter/WorldObject.h"

class CombatEffect : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(CombatEffect)

 public:
  CombatEffect(const CombatEffect& other) = default;

  // Leaves the world once the playback time is more than the lifetime past
  // the start.
  void tick() override;

  float getStartTime() const { return m_startTime; }

 protected:
  // lifetime: ms after the start; negative for an effect that stays.
  CombatEffect(std::int32_t type, float lifetime);
  // Sets the start time and appends the effect to the current world.
  void begin(float startTime);

  float m_startTime = 0.0f;

 private:
  float m_lifetime = 0.0f;
};
