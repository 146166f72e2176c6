// Explosion: a blast in the world. It acts once, when it goes off: every unit
// in reach that the blast can see dies, and the tripwires its square touches
// go off as well. Then it only grows, its radius following a quarter sine
// towards the maximum over its lifetime, and leaves the world when its
// lifetime has run out. Explosions live in the world's second object list.
// While the match is shown it carries its fireball and smoke.
#pragma once

#include <cstdint>

#include "game/encounter/CarriedEffect.h"
#include "game/encounter/WorldObject.h"

class Player;

class SimulationHasher;

class Explosion : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(Explosion)

 public:
  // Kind of the explosions of thrown objects, mines and tripwires.
  static constexpr std::int32_t kKindThrown = 1;

  // Sets off an explosion at (x, y) in the world and appends it to the
  // world's explosions. Null (and nothing happens) for a radius that is not
  // above 0.
  static Explosion* explode(WorldState& world, float x, float y, float radius, float innerRadius,
                            float lifetime, Player* owner, std::int32_t kind, std::int32_t value);

  Explosion(const Explosion& other) = default;
  // An explosion whose time in the world ran out leaves its effect to play
  // out (the fireball and smoke last 6 s, the blast only its lifetime); one
  // that goes with its whole world (a seek replaced it) takes the effect
  // along, as the world shown next makes its own.
  ~Explosion() override;

  // The simulated fields, in order, into the world's state hash (the kill
  // count is not one).
  void hashSimulationState(SimulationHasher& hasher) const override;

  // Asks for its effect once the world plays live, then grows.
  void tick(WorldState& world) override;
  void showCarriedEffect(WorldState& world) override;
  // Whether it is the blast of a thrown object (the grenade look).
  bool isGrenade() const { return m_kind == kKindThrown; }
  const CarriedEffect& getEffect() const { return m_effect; }

  float getRemainingLife() const { return m_remainingLife; }
  float getMaxRadius() const { return m_maxRadius; }
  float getCurrentRadius() const { return m_currentRadius; }
  float getGrowthPhase() const { return m_growthPhase; }
  Vec2 getOrigin() const { return m_origin; }
  float getStartTime() const { return m_startTime; }
  std::int32_t getKillCount() const { return m_killCount; }
  std::int32_t getKind() const { return m_kind; }
  std::int32_t getValue() const { return m_value; }

 private:
  Explosion(float x, float y, float radius, float lifetime, Player* owner, std::int32_t kind,
            std::int32_t value);
  // Kills the units in reach, then sets off the tripwires the blast touches.
  void actOnWorld(WorldState& world, float innerRadius, Player* owner);
  void killUnitsInReach(WorldState& world, float innerRadius, Player* owner);
  void detonateTouchedTripWires(WorldState& world);

  float m_remainingLife = 0.0f;
  float m_maxRadius = 0.0f;
  float m_currentRadius = 0.0f;
  float m_growthRate = 0.0f;
  float m_growthPhase = 0.0f;
  Vec2 m_origin;
  float m_startTime = 0.0f;
  // Enemies it killed while watched live: a statistic of the watched playback,
  // counted only then and so kept out of the state hash.
  std::int32_t m_killCount = 0;
  std::int32_t m_kind = 0;
  std::int32_t m_value = 0;
  CarriedEffect m_effect;
};
