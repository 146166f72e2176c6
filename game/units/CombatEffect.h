// CombatEffect: the base of the short-lived effect objects of bullets and
// deaths (muzzle flash, tracer, blood pool, unit and wall impacts). Each
// starts at a playback time and leaves the world by simulated time, a fixed
// time after its start, whether the match is watched or not: what the player
// sees of it is drawn by the presentation, which never decides its life.
// Effects take no part in the world's area queries and casts.
#pragma once

#include <cstdint>

#include "game/encounter/WorldObject.h"

class SimulationHasher;

class CombatEffect : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(CombatEffect)

 public:
  CombatEffect(const CombatEffect& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Leaves the world once the playback time is more than the lifetime past
  // the start.
  void tick(WorldState& world) override;

  float getStartTime() const { return m_startTime; }

 protected:
  // lifetime: ms after the start; negative for an effect that stays.
  CombatEffect(std::int32_t type, float lifetime);
  // Gives the effect the world's next free object id (when the world has the
  // match's ids), places it at (x, y), sets the start time and appends it to
  // the world.
  void begin(WorldState& world, float x, float y, float startTime);
  // The place of the unit with that id in the world, or the fallback.
  static Vec2 unitPositionOr(const WorldState& world, std::int32_t unitId, Vec2 fallback);

  float m_startTime = 0.0f;

 private:
  float m_lifetime = 0.0f;
};
