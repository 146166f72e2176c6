// WallSmoulder: the smoke over a cut wall, an effect object that leaves the
// world 10000 ms after it started, whether the match is watched or not.
// While the match is shown it carries the debris puffs along the cut's
// outline.
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/CarriedEffect.h"
#include "game/encounter/WorldObject.h"

class SimulationHasher;

class WallSmoulder : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(WallSmoulder)

 public:
  // Four 32-bit words per point, given by the creator.
  struct Point {
    std::uint32_t words[4] = {0, 0, 0, 0};
  };

  WallSmoulder();
  WallSmoulder(const WallSmoulder& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  void setPoints(float startTime, const std::vector<Point>& points);
  // Asks for the debris once the world plays live; leaves by simulated time.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;

  float getStartTime() const { return m_startTime; }
  const std::vector<Point>& getPoints() const { return m_points; }
  const CarriedEffect& getEffect() const { return m_effect; }

 private:
  float m_startTime = 0.0f;
  std::vector<Point> m_points;
  CarriedEffect m_effect;
};
