/*
 * Builds the visual effect for each kind of carrier in the world and hands it to the handle the
 * carrier passed in. The effect-making calls share one path: they set the effect clock to the
 * caller's match clock, construct the effect from the carrier's data and give it to
 * spawnOwnedEffect with the handle. The leaving highlight goes another way, straight to the unit's
 * character model. One stateless object serves as the sink, and attaching and detaching it is all
 * the outside sees.
 */
#include "game/presentation/walls/WorldEffects.h"

#include "engine/graphics/VfxHandle.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/Explosion.h"
#include "game/presentation/effects/BulletTrailEffect.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/ExplosionEffect.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/GrenadeProjectileEffect.h"
#include "game/presentation/effects/GrenadeTrailEffect.h"
#include "game/presentation/effects/MuzzleFlashEffect.h"
#include "game/presentation/effects/PlayerImpactEffect.h"
#include "game/presentation/effects/RocketProjectileEffect.h"
#include "game/presentation/effects/RocketTrailEffect.h"
#include "game/presentation/models/CharacterSceneComponent.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/presentation/walls/BloodPoolEffect.h"
#include "game/presentation/walls/CutDebrisEffect.h"
#include "game/presentation/walls/WallImpactSmokeEffect.h"
#include "game/units/BloodPool.h"
#include "game/units/BulletTracer.h"
#include "game/units/MuzzleFlash.h"
#include "game/units/Player.h"
#include "game/units/ShotTrail.h"
#include "game/units/UnitImpact.h"

namespace {

// Has no fields: what an effect needs comes from the arguments of the call, and the only thing a
// call leaves behind on this side is the effect clock. A new effect kind should set the clock
// first as the others do.
class GameWorldEffects final : public WorldEffectSink {
 public:
  void spawnWallImpactSmoke(qvl::VfxHandle_c& handle, const qvl::Vector3_s& point,
                            const qvl::Vector3_s& direction, float startTime,
                            const MatchClock& clock) override {
    // Set before the constructor runs, so that code in there already finds the clock of the match
    // that asked. The clock is handed over by address and must outlive its use; detachWorldEffects
    // takes it away again.
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new WallImpactSmokeEffect_c(point, direction, startTime));
  }
  void spawnCutDebris(qvl::VfxHandle_c& handle, const WallSmoulder& owner,
                      const MatchClock& clock) override {
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new CutDebrisEffect_c(owner));
  }
  void spawnExplosion(qvl::VfxHandle_c& handle, const Explosion& explosion,
                      const MatchClock& clock) override {
    setEffectClock(&clock);
    // The world's plane is x and y, while the scene's vertical axis is y: the plane's y goes into
    // the scene's z, and the effect is put at a height of 30. An origin of (100, 250) becomes
    // (100, 30, 250).
    const Vec2 at = explosion.getOrigin();
    // The glow phase the explosion has when it goes off, so that an effect
    // made again after a seek glows as the first one did.
    spawnOwnedEffect(handle, new ExplosionEffect_c(explosion.getId(), explosion.getStartTime(),
                                                   explosion.isGrenade(), {at.x, 30.0f, at.y},
                                                   explosion.getMaxRadius(), 0.0f));
  }
  void spawnMuzzleFlash(qvl::VfxHandle_c& handle, const MuzzleFlash& flash,
                        const MatchClock& clock) override {
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new MuzzleFlashEffect_c(flash.getOwnerId(), flash.getDirection(),
                                                     flash.getStartTime()));
  }
  void spawnBulletTrail(qvl::VfxHandle_c& handle, const BulletTracer& bullet,
                        const MatchClock& clock) override {
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new BulletTrailEffect_c(bullet));
  }
  void spawnUnitImpact(qvl::VfxHandle_c& handle, const UnitImpact& impact, bool unitFighting,
                       const MatchClock& clock) override {
    setEffectClock(&clock);
    // The source of the impact and whether the unit is fighting together choose the kind of
    // effect; any source type other than kFromExplosion counts as no blast.
    const bool blast = impact.getSourceType() == UnitImpact::kFromExplosion;
    spawnOwnedEffect(handle, new PlayerImpactEffect_c(
                                 impact.getStartTime(), impact.getImpactPosition(),
                                 impact.getOwnerId(),
                                 PlayerImpactEffect_c::KindOf(blast, unitFighting)));
  }
  void spawnBloodPool(qvl::VfxHandle_c& handle, const BloodPool& pool,
                      const MatchClock& clock) override {
    setEffectClock(&clock);
    // Passes just the owner's id and the time of death, not the pool itself.
    spawnOwnedEffect(handle, new BloodPoolEffect_c(pool.getOwnerId(), pool.getDeathTime()));
  }
  void spawnThrownModel(qvl::VfxHandle_c& handle, const Grenade& thrown,
                        const MatchClock& clock) override {
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new GrenadeProjectileEffect_c(thrown));
  }
  void spawnRocketModel(qvl::VfxHandle_c& handle, const Shot& shot,
                        const MatchClock& clock) override {
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new RocketProjectileEffect_c(shot));
  }
  void spawnThrownTrail(qvl::VfxHandle_c& handle, const ThrownObjectTrail& trail,
                        const MatchClock& clock) override {
    setEffectClock(&clock);
    spawnOwnedEffect(handle, new GrenadeTrailEffect_c(trail));
  }
  void spawnRocketTrail(qvl::VfxHandle_c& handle, const ShotTrail& trail,
                        const MatchClock& clock) override {
    setEffectClock(&clock);
    // Takes the trail apart into its id and the point and time of both ends, whereas the thrown
    // object's trail above is passed to its effect whole.
    spawnOwnedEffect(handle, new RocketTrailEffect_c(trail.getId(), trail.getStartPoint(),
                                                     trail.getStartTime(), trail.getEndPoint(),
                                                     trail.getEndTime()));
  }
  void spawnLeavingHighlight(Player& unit) override {
    // The cast is not checked at run time, so the target of the unit's model reference has to be a
    // SceneObject_c. A unit for which no character component is found gets no highlight.
    if (CharacterSceneComponent_c* model =
            CharacterSceneComponent_c::Of(static_cast<SceneObject_c*>(unit.modelRef().GetTarget())))
      model->SpawnHighlightBox(1);
  }
};

// Lives as long as the program, so the address given to the sink's attach stays valid until it is
// detached.
GameWorldEffects g_worldEffects;

}  // namespace

void attachWorldEffects() { WorldEffectSink::attach(&g_worldEffects); }

void detachWorldEffects() {
  // The sink goes first and the clock after it: a spawn between the two in the other order would
  // set the clock again and leave a pointer to a match that may be gone.
  WorldEffectSink::detach(&g_worldEffects);
  setEffectClock(nullptr);
}
