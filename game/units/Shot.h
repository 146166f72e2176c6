// Shot: the visible slow projectile of rocket weapons. It flies straight at
// 300 units per second and detonates on a full wall, on a unit in its way
// and, when fired from a low stance, on low cover: the blast cuts the walls
// around it and sets off an explosion that does the harm. Its ShotTrail
// draws the line from the muzzle.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/encounter/Projectile.h"
#include "game/encounter/RayHit.h"

class SimulationHasher;

class Shot : public Projectile {
  DECLARE_WORLD_OBJECT_CLASS(Shot)

 public:
  // hitsLow: low walls and units that are not standing stop the shot.
  explicit Shot(bool hitsLow = false);
  Shot(const Shot& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  bool launch(const FireRequest& request) override;
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getModelEffect() const { return m_model; }

  bool hitsLow() const { return m_hitsLow != 0; }
  bool isExploded() const { return m_exploded != 0; }
  float getBlastRadius() const { return m_blastRadius; }
  std::int32_t getTrailId() const { return m_trailId; }
  float getDisplayAngle() const { return m_displayAngle; }
  // The launch and the last tick, playback seconds.
  float getStartTime() const { return m_startTime; }
  float getCurrentTime() const { return m_currentTime; }

 private:
  // False when the shot stopped (it detonated).
  bool move(WorldState& world);
  // One hit of the sweep; false when the shot detonates there.
  bool onHit(WorldState& world, const RayHit& hit);
  void detonate(WorldState& world);
  // Makes the trail once.
  void createVisuals(WorldState& world);

  std::uint8_t m_hitsLow = 0;
  float m_blastRadius = 0.0f;
  float m_startTime = 0.0f;
  float m_currentTime = 0.0f;
  // (x, 30, y).
  qvl::Vector3_s m_startPoint;
  float m_displayAngle = 0.0f;
  std::int32_t m_trailId = -1;
  std::uint8_t m_exploded = 0;
  RayHitBuffer m_hits;
  // The rocket on screen.
  CarriedEffect m_model;
};
