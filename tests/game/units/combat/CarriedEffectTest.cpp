/*
 * Checks how world objects that carry a visual effect get it from the attached sink, keep it in
 * their handle and let it go. A test sets the clock's flags and ticks or shows a carrier; the
 * carrier then asks CountingSink, which notes the request and starts a CountedEffect in the
 * carrier's handle. The sink's lists thus tell how often carriers asked, and its released counter
 * tells how many effects were let go. The effects manager has to exist before an effect is
 * started, and the sink is attached globally, so TearDown must detach it. Explosions get a fixture
 * of their own with a full match behind it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/WallSmoulder.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"
#include "game/units/BulletTracer.h"
#include "game/units/MuzzleFlash.h"
#include "game/units/UnitImpact.h"
#include "game/units/BloodPool.h"
#include "game/units/WallImpact.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// An effect that counts how it ended.
class CountedEffect : public qvl::VfxInstance_c {
 public:
  explicit CountedEffect(int* released) : m_released(released) {}
  void OnRelease() override {
    // The count goes to the sink, not to the effect, so it can be read after the effect has ended.
    // Killing at once leaves nothing to play out.
    ++*m_released;
    Kill();
  }
  void OnKill() override {}

 private:
  // Points into the sink, a fixture member that is still there when TearDown deletes the effects.
  int* m_released;
};

// A sink that starts a counted effect for every carrier that asks.
class CountingSink : public WorldEffectSink {
 public:
  void spawnWallImpactSmoke(qvl::VfxHandle_c& handle, const qvl::Vector3_s& /*point*/,
                            const qvl::Vector3_s& /*direction*/, float startTime,
                            const MatchClock& /*clock*/) override {
    // The noted time is the carrier's own start, which can lie before the tick in which it asks.
    starts.push_back(startTime);
    start(handle);
  }
  void spawnCutDebris(qvl::VfxHandle_c& handle, const WallSmoulder& owner,
                      const MatchClock& /*clock*/) override {
    starts.push_back(owner.getStartTime());
    start(handle);
  }
  void spawnExplosion(qvl::VfxHandle_c& handle, const Explosion& explosion,
                      const MatchClock& /*clock*/) override {
    starts.push_back(explosion.getStartTime());
    start(handle);
  }
  void spawnMuzzleFlash(qvl::VfxHandle_c& handle, const MuzzleFlash& flash,
                        const MatchClock& /*clock*/) override {
    starts.push_back(flash.getStartTime());
    start(handle);
  }
  void spawnBulletTrail(qvl::VfxHandle_c& handle, const BulletTracer& bullet,
                        const MatchClock& /*clock*/) override {
    starts.push_back(bullet.getStartTime());
    start(handle);
  }
  void spawnUnitImpact(qvl::VfxHandle_c& handle, const UnitImpact& impact, bool unitFighting,
                       const MatchClock& /*clock*/) override {
    starts.push_back(impact.getStartTime());
    // Noted apart from the start times, so a test can see what the carrier found out about the
    // unit that was hit.
    fighting.push_back(unitFighting);
    start(handle);
  }
  void spawnThrownModel(qvl::VfxHandle_c& handle, const Grenade& /*thrown*/,
                        const MatchClock& /*clock*/) override {
    models.push_back(1);
    start(handle);
  }
  void spawnRocketModel(qvl::VfxHandle_c& handle, const Shot& /*shot*/,
                        const MatchClock& /*clock*/) override {
    models.push_back(1);
    start(handle);
  }
  void spawnThrownTrail(qvl::VfxHandle_c& handle, const ThrownObjectTrail& /*trail*/,
                        const MatchClock& /*clock*/) override {
    models.push_back(1);
    start(handle);
  }
  void spawnRocketTrail(qvl::VfxHandle_c& handle, const ShotTrail& /*trail*/,
                        const MatchClock& /*clock*/) override {
    models.push_back(1);
    start(handle);
  }
  void spawnBloodPool(qvl::VfxHandle_c& handle, const BloodPool& pool,
                      const MatchClock& /*clock*/) override {
    starts.push_back(pool.getDeathTime());
    start(handle);
  }
  void start(qvl::VfxHandle_c& handle) {
    // The effect is started in a local handle and then assigned to the carrier's. Once the local
    // one is gone, the effect's life depends on the carrier.
    qvl::VfxHandle_c made;
    qvl::VisualEffects_c::GetInstance()->StartInstance(made, new CountedEffect(&released), 0);
    handle = made;
  }

  // In the order of asking, which is not always the order of the times.
  std::vector<float> starts;
  std::vector<bool> fighting;
  // One entry for each projectile model or trail asked for.
  std::vector<int> models;
  int released = 0;
};

class CarriedEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    effects = qvl::CreateVisualEffects(nullptr);
    // The world refers to the fixture's clock, so a flag or time changed in a test counts from the
    // next tick.
    world.setClock(&clock);
    clock.livePlayback = true;
  }
  void TearDown() override {
    WorldEffectSink::detach(&sink);
    delete effects;
  }
  qvl::VisualEffects_c* effects = nullptr;
  MatchClock clock;
  WorldState world;
  CountingSink sink;
};

TEST_F(CarriedEffectTest, ACarrierAsksOnceWhileShownAndLetsItsEffectGoWhenItGoes) {
  {
    WallSmoulder carrier;
    carrier.setPoints(1000.0f, {});
    clock.playbackTime = 1024.0f;
    carrier.tick(world);
    // Without a sink the request is not marked as made, so a carrier is still free to ask when a
    // sink is attached later.
    EXPECT_FALSE(carrier.getEffect().isAsked());
  }
  WorldEffectSink::attach(&sink);
  {
    WallSmoulder carrier;
    carrier.setPoints(1000.0f, {});
    // These are 31 ticks, from 1024 to 1984, and they must lead to a single request. It carries
    // the smoulder's start of 1000, not the time of the first tick.
    for (float t = 1024.0f; t < 2000.0f; t += 32.0f) {
      clock.playbackTime = t;
      carrier.tick(world);
    }
    EXPECT_EQ(sink.starts, std::vector<float>{1000.0f});
    EXPECT_EQ(sink.released, 0);
  }
  // Leaving the block destroyed the carrier, and that alone releases the effect.
  EXPECT_EQ(sink.released, 1);
}

TEST_F(CarriedEffectTest, OnlyALivePlaybackAsksAndACopyStartsWithoutTheEffect) {
  WorldEffectSink::attach(&sink);
  WallImpact impact;
  clock.livePlayback = false;  // a seek's run-through
  impact.tick(world);
  EXPECT_TRUE(sink.starts.empty());
  clock.livePlayback = true;
  // Live playback is on again here, so the trial flag by itself must be enough to stop the
  // request.
  clock.aiStepping = true;  // a planner's trial
  impact.tick(world);
  EXPECT_TRUE(sink.starts.empty());
  clock.aiStepping = false;
  impact.tick(world);
  impact.tick(world);
  EXPECT_EQ(sink.starts.size(), 1u);
  EXPECT_FALSE(impact.getEffect().handle().IsEmpty());

  {
    // A snapshot's copy asks for an effect of its own when it plays live.
    WallImpact copy(impact);
    // A copy takes over neither the handle nor the mark that it has asked. If it shared the
    // handle, the end of a snapshot could take the effect away from the original.
    EXPECT_TRUE(copy.getEffect().handle().IsEmpty());
    EXPECT_FALSE(copy.getEffect().isAsked());
    copy.tick(world);
    EXPECT_EQ(sink.starts.size(), 2u);
  }
  // The copy's own effect ended with it, while the original's goes on.
  EXPECT_EQ(sink.released, 1);
  EXPECT_FALSE(impact.getEffect().handle().IsEmpty());
}

TEST_F(CarriedEffectTest, AShotsFlashTracerAndHitEachAskOnceAndGoWithTheirCarrier) {
  WorldEffectSink::attach(&sink);
  {
    MuzzleFlash flash;
    BulletTracer tracer;
    UnitImpact hit;
    // Three carriers tick three times each, but three requests are expected, not nine.
    for (int tick = 0; tick < 3; ++tick) {
      flash.tick(world);
      tracer.tick(world);
      hit.tick(world);
    }
    EXPECT_EQ(sink.starts.size(), 3u);
    // The impact looks its unit up in the world, which holds none here, and falls back to false.
    EXPECT_EQ(sink.fighting, std::vector<bool>{false}) << "no such unit: a plain hit";
    EXPECT_FALSE(flash.getEffect().handle().IsEmpty());
    EXPECT_FALSE(tracer.getEffect().handle().IsEmpty());
    EXPECT_FALSE(hit.getEffect().handle().IsEmpty());
    // A copy (a snapshot) has no effect until it plays live.
    const UnitImpact copy(hit);
    EXPECT_TRUE(copy.getEffect().handle().IsEmpty());
  }
  EXPECT_EQ(sink.released, 3);
}

TEST_F(CarriedEffectTest, AShownWorldsCarriersAskAtOnceEvenAfterARunThrough) {
  WorldEffectSink::attach(&sink);
  auto* impact = new WallImpact;
  impact->start(world, {}, {}, {}, {}, {}, 640.0f);  // joins the world
  auto* smoulder = new WallSmoulder;
  smoulder->setPoints(320.0f, {});
  // A smoulder given its points this way has not joined the world, unlike the impact above, so it
  // is added by hand.
  world.getObjects().push_back(smoulder);

  clock.aiStepping = true;  // a planner's trial world is never shown
  world.showCarriedEffects();
  EXPECT_TRUE(sink.starts.empty());
  clock.aiStepping = false;
  clock.livePlayback = false;  // the seek ran through to here
  // Unlike a tick, this call asks even when playback is not live, because the world is about to be
  // seen as it stands. The second call finds both carriers marked and adds nothing.
  world.showCarriedEffects();
  world.showCarriedEffects();
  // The requests follow the order of the world's objects, so 640 comes before 320.
  EXPECT_EQ(sink.starts, (std::vector<float>{640.0f, 320.0f}));
  // Playing on from there asks for nothing more.
  clock.livePlayback = true;
  // Ticking honours the same mark as showing, so an effect is not started twice when playback goes
  // on.
  impact->tick(world);
  smoulder->tick(world);
  EXPECT_EQ(sink.starts.size(), 2u);
}

TEST_F(CarriedEffectTest, ADeadUnitsPoolsAskOnceLiveAndAgainInEachShownCopy) {
  WorldEffectSink::attach(&sink);
  auto* pool = new BloodPool;
  world.getObjects().push_back(pool);
  {
    BloodPool copy(*pool);  // as the carrier is copied, unasked
    EXPECT_FALSE(copy.getEffect().isAsked());
  }
  clock.playbackTime = 4000.0f;
  for (int tick = 0; tick < 3; ++tick) pool->tick(world);
  EXPECT_EQ(sink.starts.size(), 1u);
  EXPECT_FALSE(pool->getEffect().handle().IsEmpty());
  {
    BloodPool shown(*pool);
    clock.livePlayback = false;
    // The pool has asked already, but its copy starts unmarked and makes a request of its own,
    // even with live playback off.
    shown.showCarriedEffect(world);
    EXPECT_EQ(sink.starts.size(), 2u);
  }
  // Only the shown copy had an effect to lose. The first copy ended without one, and the pool in
  // the world still holds its own.
  EXPECT_EQ(sink.released, 1);
}

// Explosions in a match's world (they take their start from the match).
class ExplosionCarrierTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    effects = qvl::CreateVisualEffects(nullptr);
    WorldEffectSink::attach(&sink);
    manager->livePlayback = true;
  }
  void TearDown() override {
    WorldEffectSink::detach(&sink);
    manager->livePlayback = false;
    // The base teardown runs while the effects manager still exists, so a carrier that goes with
    // the world can still let its effect go.
    CombatWorldTest::TearDown();
    delete effects;
  }
  qvl::VisualEffects_c* effects = nullptr;
  CountingSink sink;
};

TEST_F(ExplosionCarrierTest, AnExplosionLeavesItsEffectToPlayOutOnlyWhenItsTimeRanOut) {
  manager->playbackTime = 640.0f;
  Explosion* spent = Explosion::explode(world(), 100.0f, 100.0f, 150.0f, 0.0f, 64.0f, nullptr,
                                        Explosion::kKindThrown, 0);
  ASSERT_NE(spent, nullptr);
  EXPECT_TRUE(spent->isGrenade());
  // The playback time stays at 640, so the explosion ages by its ticks: three of 32 ms make 96,
  // more than its 64.
  for (int tick = 0; tick < 3; ++tick) spent->tick(world());
  EXPECT_EQ(sink.starts, std::vector<float>{640.0f});
  world().flushDeletedObjects();  // its 64 ms are over
  // The spent explosion is gone, but its effect was not released and may play to its end.
  EXPECT_EQ(sink.released, 0);

  Explosion* live = Explosion::explode(world(), 200.0f, 100.0f, 150.0f, 0.0f, 1000.0f, nullptr,
                                       0, 0);
  ASSERT_NE(live, nullptr);
  // After one tick this explosion has most of its 1000 ms left, so removing it now cuts it short
  // and its effect must go with it.
  live->tick(world());
  EXPECT_EQ(sink.starts.size(), 2u);
  world().clearExplosions();  // a seek replaces its world
  EXPECT_EQ(sink.released, 1);
}

}  // namespace
