// ThrownObjectType6: the thrown noise-maker. It flies as a grenade and, when
// its flight time is up, makes a noise instead of exploding.
#pragma once

#include "game/encounter/Grenade.h"

class SimulationHasher;

class ThrownObjectType6 : public Grenade {
  DECLARE_WORLD_OBJECT_CLASS(ThrownObjectType6)

 public:
  ThrownObjectType6();
  ThrownObjectType6(const ThrownObjectType6& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // The noise value from the thrower's datablock, then the throw.
  bool launch(const FireRequest& request) override;
  // A noise of the explosion radius; in prediction mode only ends it.
  void explode(WorldState& world) override;

  float getNoiseValue() const { return m_noiseValue; }

 private:
  float m_noiseValue = 0.0f;
};
