// ThrownObjectTrail: the recorded path of a thrown object, as keyframes of
// its flight state. Between two keyframes the flight is replayed exactly, so
// the trail can be sampled at any time. It leaves the world 2000 ms after its
// thrown object went off or came to rest.
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/CarriedEffect.h"
#include "game/encounter/WorldObject.h"

// A thrown object's flight state at one moment. The time is the playback
// time, or the flight time in prediction mode.
struct ThrownObjectKeyframe {
  float time = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float height = 0.0f;
  float verticalVelocity = 0.0f;
  float fallStep = 0.0f;
};

class SimulationHasher;

class ThrownObjectTrail : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(ThrownObjectTrail)

 public:
  ThrownObjectTrail();
  ThrownObjectTrail(const ThrownObjectTrail& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // The world's trail of that id, or null.
  static ThrownObjectTrail* findInWorld(const WorldState& world, std::int32_t id);

  // Asks for its smoke once the world plays live; on leaving the world by
  // its time it leaves the smoke to play out.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getEffect() const { return m_effect; }

  // The flight at time t as (x, height, y).
  void sample(float t, float out[3]) const;
  // Keyframe time by index; 0 outside the list.
  float getKeyframeTime(std::size_t index) const;
  void addKeyframe(const ThrownObjectKeyframe& keyframe) { m_keyframes.push_back(keyframe); }
  const std::vector<ThrownObjectKeyframe>& getKeyframes() const { return m_keyframes; }
  void clearKeyframes() { m_keyframes.clear(); }

  float getLaunchTime() const { return m_launchTime; }
  void setLaunchTime(float time) { m_launchTime = time; }
  // The thrown object went off or came to rest at that playback time.
  void end(float time);
  float getEndTime() const { return m_endTime; }

 private:
  float m_launchTime = 0.0f;
  // -1 while the thrown object flies.
  float m_endTime = -1.0f;
  std::vector<ThrownObjectKeyframe> m_keyframes;
  CarriedEffect m_effect;
};

// One 32 ms step of a thrown object's flight (horizontal velocity, height,
// vertical velocity and fall step), shared by the flight and its replay.
void stepThrownFlightHeight(float& height, float& verticalVelocity, float& fallStep);
