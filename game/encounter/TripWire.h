// TripWire: the wire of a tripwire zone, running between two opposite corners
// of the zone's rectangle (its box). A unit that trips mines and crosses the
// box sets it off: an explosion at each end, the walls around the ends cut.
// The zone's `shown` flag is its armed state.
#pragma once

#include <cstdint>

#include "game/encounter/Projectile.h"

class Trigger;

class SimulationHasher;

class TripWire : public Projectile {
  DECLARE_WORLD_OBJECT_CLASS(TripWire)

 public:
  // Arms the zone's wire; its box is the zone's rectangle.
  explicit TripWire(Trigger* trigger);
  TripWire(const TripWire& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  void tick(WorldState& world) override;
  // The wire's middle, at the wire's height.
  void getPosition3D(float out[3]) const override;
  std::int32_t getOwnerId() const override { return -1; }

  // The zone's armed state follows the wire (after a seek).
  void syncTrigger();
  // Disarms the zone, cuts the walls around both ends and sets off an
  // explosion at each; the wire leaves the world.
  void detonate(WorldState& world);

  Trigger* getTrigger() const { return m_trigger; }
  bool isDisarmed() const { return m_disarmed != 0; }

 private:
  // Not owned: the zone belongs to the encounter.
  Trigger* m_trigger = nullptr;
  std::uint8_t m_disarmed = 0;
};
