// ProximityMine: a mine a unit places. It is harmless for 2000 ms; then every
// unit that trips mines and comes within 50 units sets it off.
#pragma once

#include "game/encounter/Projectile.h"

class SimulationHasher;

class ProximityMine : public Projectile {
  DECLARE_WORLD_OBJECT_CLASS(ProximityMine)

 public:
  ProximityMine();
  ProximityMine(const ProximityMine& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Places the mine at the request's start for the shooter's team.
  bool launch(const FireRequest& request) override;
  void tick(WorldState& world) override;
  // An explosion at the mine, owned by the unit that placed it.
  void explode(WorldState& world);

  float getArmedTime() const { return m_armedTime; }

 private:
  float m_armedTime = 0.0f;
};
