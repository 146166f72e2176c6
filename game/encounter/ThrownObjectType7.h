// ThrownObjectType7: the rolling thrown object. It rolls to a stop, arms
// itself, and explodes when a unit that trips mines comes within its
// proximity radius.
#pragma once

#include <cstdint>

#include "game/encounter/Grenade.h"

class SimulationHasher;

class ThrownObjectType7 : public Grenade {
  DECLARE_WORLD_OBJECT_CLASS(ThrownObjectType7)

 public:
  ThrownObjectType7();
  ThrownObjectType7(const ThrownObjectType7& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // The proximity radius from the thrower's datablock, the throw, then a
  // rolling speed of twice the throw's.
  bool launch(const FireRequest& request) override;
  void tick(WorldState& world) override;

  float getProximityRadius() const { return m_proximityRadius; }
  bool isArmed() const { return m_armed != 0; }

 private:
  float m_proximityRadius = 0.0f;
  std::uint8_t m_armed = 0;
};
