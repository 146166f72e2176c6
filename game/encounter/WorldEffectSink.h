// WorldEffectSink: what shows the effects of the world objects that carry one
// (a wall impact's smoke, a wall cut's debris, an explosion, a muzzle flash,
// a bullet's tracer, a hit on a unit, the pools under a dead unit, the models
// and smoke trails of thrown objects and rockets). The world is simulated below
// everything that draws, so the drawing side attaches itself here; a carrier
// asks for its effect only while a sink is attached and its world plays live,
// and with nothing attached no effect is made. What the sink makes is view
// state: a carrier's life in the world never depends on it.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {
class VfxHandle_c;
}  // namespace qvl
class BloodPool;
class BulletTracer;
class Explosion;
class Grenade;
class Shot;
class ShotTrail;
class ThrownObjectTrail;
struct MatchClock;
class MuzzleFlash;
class Player;
class UnitImpact;
class WallSmoulder;

class WorldEffectSink {
 public:
  // The attached sink, or null.
  static WorldEffectSink* attached();
  static void attach(WorldEffectSink* sink);
  // Detaches the sink if it is the attached one.
  static void detach(WorldEffectSink* sink);

  // Each makes the effect, drawn by the clock of the match shown, and points
  // the carrier's handle at it.
  virtual void spawnWallImpactSmoke(qvl::VfxHandle_c& handle, const qvl::Vector3_s& point,
                                    const qvl::Vector3_s& direction, float startTime,
                                    const MatchClock& clock) = 0;
  virtual void spawnCutDebris(qvl::VfxHandle_c& handle, const WallSmoulder& owner,
                              const MatchClock& clock) = 0;
  virtual void spawnExplosion(qvl::VfxHandle_c& handle, const Explosion& explosion,
                              const MatchClock& clock) = 0;
  virtual void spawnMuzzleFlash(qvl::VfxHandle_c& handle, const MuzzleFlash& flash,
                                const MatchClock& clock) = 0;
  // The tracer follows the bullet's head and end time while the bullet
  // lives; the bullet lets it go before it goes itself.
  virtual void spawnBulletTrail(qvl::VfxHandle_c& handle, const BulletTracer& bullet,
                                const MatchClock& clock) = 0;
  // unitFighting: the hit unit is in the current world and still fighting.
  virtual void spawnUnitImpact(qvl::VfxHandle_c& handle, const UnitImpact& impact,
                               bool unitFighting, const MatchClock& clock) = 0;
  // The pools spreading under a dead unit, for as long as the carrier stays.
  virtual void spawnBloodPool(qvl::VfxHandle_c& handle, const BloodPool& pool,
                              const MatchClock& clock) = 0;
  // The models of a thrown object and of a rocket shot follow their carrier
  // while it lives; the carrier lets them go before it goes itself.
  virtual void spawnThrownModel(qvl::VfxHandle_c& handle, const Grenade& thrown,
                                const MatchClock& clock) = 0;
  virtual void spawnRocketModel(qvl::VfxHandle_c& handle, const Shot& shot,
                                const MatchClock& clock) = 0;
  // The smoke of a thrown object's and of a rocket's trail, which follows
  // its carrier by id and plays out by its own clock once the carrier has
  // left the world.
  virtual void spawnThrownTrail(qvl::VfxHandle_c& handle, const ThrownObjectTrail& trail,
                                const MatchClock& clock) = 0;
  virtual void spawnRocketTrail(qvl::VfxHandle_c& handle, const ShotTrail& trail,
                                const MatchClock& clock) = 0;
  // The column of light around a unit's model as the unit leaves play (a
  // rescued hostage, an escaping unit); it lives on its own. A sink that
  // draws no unit models shows nothing.
  virtual void spawnLeavingHighlight(Player& /*unit*/) {}

 protected:
  ~WorldEffectSink() = default;
};
