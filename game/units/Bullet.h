// Bullet: one gun shot. A bullet that the face-off decided hits flies to its
// target and kills it at a time computed at launch (never sooner than 64 ms);
// every other bullet flies freely and resolves what it meets: units, full
// walls, low walls and the depth of wall it may pierce. Launching it also
// makes its tracer and its muzzle flash.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "game/encounter/Projectile.h"
#include "game/encounter/RayHit.h"

class Player;

class SimulationHasher;

class Bullet : public Projectile {
  DECLARE_WORLD_OBJECT_CLASS(Bullet)

 public:
  // Weapon codes with a rule of their own.
  static constexpr std::int32_t kShotgunPellet = 10;

  Bullet();
  Bullet(const Bullet& other) = default;

  // The simulated fields, in order, into the world's state hash.
  void hashSimulationState(SimulationHasher& hasher) const override;

  bool launch(const FireRequest& request) override;
  void tick(WorldState& world) override;
  // The tracer's head moves to the point; its end time becomes the time.
  void recordImpact(const WorldState& world, const qvl::Vector3_s& point, float time);

  // Set by weapon fire before the launch: the bullet flies freely, piercing
  // units and as much wall as its budget allows.
  void setFreeFlight(bool free) { m_freeFlight = free ? 1 : 0; }
  // Set by weapon fire after a directional launch.
  void setFiringPlace(float x, float y, std::int32_t stance, float unitHitHalfSize);
  void setHitSpeed(float speed) { m_hitSpeed = speed; }
  // The coin between two hitting shots fired at each other went against this one.
  void loseHit() { m_willHit = 0; }
  void setSpeed(float speed) { m_speed = speed; }

  std::int32_t getWeaponCode() const { return m_weaponCode; }
  bool willHit() const { return m_willHit != 0; }
  std::int32_t getTargetId() const { return m_targetId; }
  std::int32_t getLaunchTimeMs() const { return m_launchTimeMs; }
  std::int32_t getHitTimeMs() const { return m_hitTimeMs; }
  std::int32_t getDamage() const { return m_damage; }
  float getPierced() const { return m_pierced; }
  float getPierceBudget() const { return m_pierceBudget; }
  float getHeight() const { return m_height; }
  std::int32_t getTracerId() const { return m_tracerId; }
  const qvl::Vector3_s& getHeadPoint() const { return m_headPoint; }
  // The unit vector of the flight in the ground plane.
  Vec2 getFlightDirection() const { return {m_direction.x, m_direction.y}; }
  bool isRevealed() const { return m_revealFlag != 0; }

 private:
  // False when the bullet stopped.
  bool sweep(WorldState& world);
  // One hit of the sweep; false when the bullet stops there.
  bool onHit(WorldState& world, const RayHit& hit);
  bool onUnitHit(WorldState& world, const RayHit& hit, Player& unit);
  bool onWallHit(WorldState& world, const RayHit& hit);
  // Ends the flight at the hit; the wall impact unless the sweep started
  // inside the wall.
  bool stopAt(WorldState& world, const RayHit& hit);
  void hitTarget(WorldState& world, Player& target);
  void killUnit(WorldState& world, Player& unit, const RayHit& hit);
  void playWallSound();
  Player* findShooter(const WorldState& world) const;

  std::int32_t m_shooterStance = 0;
  float m_fireX = 0.0f;
  float m_fireY = 0.0f;
  // The serial of the last wall block already passed, -1 for none: a number
  // that a copy of the world keeps and a cut does not change.
  std::int32_t m_lastWall = -1;
  std::int32_t m_weaponCode = 0;
  std::uint8_t m_willHit = 0;
  std::uint8_t m_directional = 0;
  std::uint8_t m_freeFlight = 0;
  // Collected by the world's visibility update.
  std::uint8_t m_revealFlag = 0;
  std::int32_t m_damage = 20;
  std::int32_t m_targetId = -1;
  std::int32_t m_launchTimeMs = 0;
  std::int32_t m_hitTimeMs = 0;
  float m_unitHitHalfSize = -1.0f;
  float m_pierced = 0.0f;
  float m_pierceBudget = 0.0f;
  float m_hitSpeed = 2200.0f;
  float m_speed = 2200.0f;
  float m_height = 30.0f;
  float m_maxRange = 1000.0f;
  qvl::Vector3_s m_startPoint;
  qvl::Vector3_s m_headPoint;
  qvl::Vector3_s m_direction;
  float m_tailX = 0.0f;
  float m_tailY = 0.0f;
  std::int32_t m_tracerId = -1;
  float m_launchTime = 0.0f;
  RayHitBuffer m_hits;
};
