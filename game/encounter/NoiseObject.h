// NoiseObject: a noise in the world. When it is made, every unit within its
// radius that has a line of sight to it hears it; then it stays for its life.
#pragma once

#include <cstdint>

#include "game/encounter/WorldObject.h"

class SimulationHasher;

class NoiseObject : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(NoiseObject)

 public:
  // Makes the noise at (x, y) and appends it to the world's objects; the
  // units of the world within reach and sight hear it.
  static NoiseObject* makeNoise(WorldState& world, float x, float y, float radius, float value,
                                float life);

  NoiseObject(const NoiseObject& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  void tick(WorldState& world) override;
  float getRemainingLife() const { return m_remainingLife; }

 private:
  NoiseObject(float x, float y, float radius, float life);
  void alertUnits(WorldState& world, float radius, float value);

  float m_remainingLife = 0.0f;
};
