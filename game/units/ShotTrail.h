// ShotTrail: the drawn line from a shot's muzzle to the shot. It follows the
// shot while it flies and leaves the world 2000 ms after the shot ended,
// whether the match is watched or not.
#pragma once

#include "engine/core/math/MathTypes.h"
#include "game/encounter/CarriedEffect.h"
#include "game/encounter/WorldObject.h"

class SimulationHasher;

class ShotTrail : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(ShotTrail)

 public:
  ShotTrail();
  ShotTrail(const ShotTrail& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // The world's trail of that id, or null.
  static ShotTrail* findInWorld(const WorldState& world, std::int32_t id);

  // Joins the world with both ends at the point, at the time (s).
  void start(WorldState& world, const qvl::Vector3_s& point, float time);
  // The end follows the shot, at the world's playback time.
  void setEnd(const WorldState& world, const qvl::Vector3_s& point);
  // The shot has ended (detonated or left the zone) at the world's playback
  // time.
  void finish(const WorldState& world);
  // Asks for its smoke once the world plays live; on leaving the world by
  // its time it leaves the smoke to play out.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getEffect() const { return m_effect; }

  const qvl::Vector3_s& getStartPoint() const { return m_startPoint; }
  const qvl::Vector3_s& getEndPoint() const { return m_endPoint; }
  float getStartTime() const { return m_startTime; }
  float getEndTime() const { return m_endTime; }
  bool isFinished() const { return m_finished != 0; }

 private:
  qvl::Vector3_s m_startPoint;
  float m_startTime = 0.0f;
  qvl::Vector3_s m_endPoint;
  float m_endTime = 0.0f;
  std::uint8_t m_finished = 0;
  CarriedEffect m_effect;
};
