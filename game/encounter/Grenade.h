// Grenade: the thrown object. It flies with a damped horizontal velocity and a
// separate height with accelerating fall, bounces off the ground and off
// walls, spins, records its path as keyframes for its trail, and goes off
// when its flight time is up. In prediction mode the same flight records the
// path into a list and leaves the world as it was: nothing is added, no
// event, sound or effect is made.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/Projectile.h"
#include "game/encounter/RayHit.h"
#include "game/encounter/CarriedEffect.h"
#include "game/encounter/ThrownObjectTrail.h"

class SimulationHasher;
class WorldState;

class Grenade : public Projectile {
  DECLARE_WORLD_OBJECT_CLASS(Grenade)

 public:
  Grenade();
  Grenade(const Grenade& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Throws from the request's start along its direction; the request's
  // distance is the throw's speed.
  bool launch(const FireRequest& request) override;
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  const CarriedEffect& getModelEffect() const { return m_model; }
  // Goes off in the world (an explosion); in prediction mode only ends the
  // prediction.
  virtual void explode(WorldState& world);
  // Flies the throw in prediction mode through the request's world (a
  // planner's own copy, or the match's), recording keyframes (flight times)
  // into the recorder, which must outlive the call.
  void predictPath(const FireRequest& request, std::vector<ThrownObjectKeyframe>& recorder);

  float getExplosionRadius() const { return m_explosionRadius; }
  float getFlightTimeLimit() const { return m_flightTimeLimit; }
  float getFlightTime() const { return m_flightTime; }
  float getLaunchTime() const { return m_launchTime; }
  float getHeight() const { return m_height; }
  float getVerticalVelocity() const { return m_verticalVelocity; }
  float getFallStep() const { return m_fallStep; }
  bool hasBounced() const { return m_bounced != 0; }
  bool isPredictionEnded() const { return m_predictionEnded != 0; }
  std::int32_t getBounceCount() const { return m_bounceCount; }
  const qvl::Quaternion_s& getSpin() const { return m_spin; }
  std::int32_t getTrailId() const { return m_trailId; }

 protected:
  // The cast through the world (none: no walls), wall bounces, the step and
  // the spin of one tick.
  void move(WorldState* world);
  // The flight tick's damping and height steps.
  void stepFlight();
  // Into the trail of the world (if any) and, predicting, the recorder.
  void recordKeyframe(WorldState* world);
  void playBounceSound();
  // Makes the trail in the world the object flies in.
  void updateEffect(WorldState& world);
  // Tells the trail that the object went off or came to rest.
  void endTrail(WorldState& world);
  bool isPredicting() const { return m_predictionMode != 0; }

  float m_explosionRadius = 0.0f;
  float m_flightTimeLimit = 0.0f;
  float m_flightTime = 0.0f;
  float m_launchTime = 0.0f;
  std::uint8_t m_predictionMode = 0;
  std::uint8_t m_predictionEnded = 0;
  std::uint8_t m_bounced = 0;
  // Only the bounce sound's volume depends on it.
  std::int32_t m_bounceCount = 0;
  // Set only in prediction mode; not owned.
  std::vector<ThrownObjectKeyframe>* m_recorder = nullptr;
  float m_height = 0.0f;
  float m_previousHeight = 0.0f;
  float m_verticalVelocity = 0.0f;
  float m_fallStep = 0.0f;
  qvl::Quaternion_s m_spin;
  // The buffer of its own casts, so that predictions on worker threads
  // never share the world's.
  RayHitBuffer m_hits;
  std::int32_t m_trailId = -1;
  // The model on screen.
  CarriedEffect m_model;

 private:
  // True when the hit stops this tick's move.
  bool bounceOffWall(const RayHit& hit, WorldState* world);
};
