/*
 * Moves a match's clock to chosen times and checks what bullet trails, muzzle flashes, impacts,
 * rockets and thrown objects show there. The fixture's show starts an effect and gives it a
 * renderable; a test then writes playbackTime, in milliseconds, and calls Update, whose small step
 * has no bearing on the jumps in time. A seek is imitated by a jump of the clock, or by a second
 * effect made at the same time, which must show the same random choices as the first. An effect
 * that has ended is recognised by its handle, which becomes empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/SkeletonInstance.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/BulletTrailEffect.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/MuzzleFlashEffect.h"
#include "game/presentation/effects/GrenadeProjectileEffect.h"
#include "game/presentation/effects/GrenadeTrailEffect.h"
#include "game/presentation/effects/PlayerImpactEffect.h"
#include "game/presentation/effects/RocketProjectileEffect.h"
#include "game/presentation/effects/RocketTrailEffect.h"
#include "game/encounter/Grenade.h"
#include "game/units/BulletTracer.h"
#include "tests/game/presentation/models/UnitModelFixture.h"

namespace {

// Units with their models in the reference pose, the effect system, the
// match's clock as the effects' clock, and an object whose renderable an
// effect draws through.
class WeaponEffectsTest : public UnitModelTest {
 protected:
  void SetUp() override {
    UnitModelTest::SetUp();
    effects = qvl::CreateVisualEffects(nullptr);
    // The match manager itself is the clock, so writing its playbackTime moves every effect of the
    // test at once.
    setEffectClock(manager);
  }
  void TearDown() override {
    // Order matters: the renderables go while the effect system still exists, and the clock is
    // unhooked before the base takes down the match it points at.
    for (auto& holder : holders) holder.reset();
    setEffectClock(nullptr);
    delete effects;
    UnitModelTest::TearDown();
  }

  Player* ModelledUnit(float x, float y, int team) {
    Player* unit = addUnit(x, y, team);
    unit->setFade(1.0f);
    CharacterSceneComponent_c* model = Model(*unit);
    if (model == nullptr) return unit;
    // Takes the last entry of models as the object of the model just made, so nothing may add
    // another model in between.
    unit->modelRef().Set(&models.back()->refList());
    auto* skeleton = static_cast<qvl::SkeletonComponent_c*>(models.back()->FindComponent(
        qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
    // No animation runs in these tests, so the bone matrices are worked out here once; effects
    // that hang on a bone need them.
    if (skeleton != nullptr) skeleton->GetInstance()->UpdateBoneMatrices();
    model->SetOpacity(1.0f);
    model->SyncToUnit();
    return unit;
  }

  // Starts the effect and draws it through a renderable of its own.
  template <typename T>
  T* show(T* effect, qvl::VfxHandle_c& handle) {
    // The fixture keeps the object until TearDown, so the plain renderable pointer given to the
    // effect stays valid for the whole test, even when the vector grows.
    holders.push_back(std::make_unique<qvl::Object_c>());
    holders.back()->AddComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId());
    auto* renderable = static_cast<qvl::RenderableComponent_c*>(holders.back()->AddComponent(
        qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    // Called only once both components are in place, because the renderable is later asked for its
    // root transform.
    holders.back()->InitialiseComponents();
    effects->StartInstance(handle, effect, 0);
    effect->AttachRenderable(renderable);
    return effect;
  }

  qvl::VisualEffects_c* effects = nullptr;
  std::vector<std::unique_ptr<qvl::Object_c>> holders;
};

TEST(BulletFadeTest, ABulletThatNeverEndsFadesOverThreeSecondsAndAnEndedOneWithin300Ms) {
  // An end of 0 means the bullet has not ended: at 1500 the fade is 1 - 1500 / 3000 = 0.5, and
  // times before the start stay at 1. With an end at 1000 the values match the smaller of two
  // fades: at 1150 that is 1 - 150 / 300 = 0.5, below 1 - 1150 / 3000 = 0.617, while at 1000 the
  // long fade still rules with 2/3.
  const struct {
    float now, start, end, fade;
  } cases[] = {{0.0f, 0.0f, 0.0f, 1.0f},        {1500.0f, 0.0f, 0.0f, 0.5f},
               {3000.0f, 0.0f, 0.0f, 0.0f},     {4000.0f, 0.0f, 0.0f, 0.0f},
               {-100.0f, 0.0f, 0.0f, 1.0f},     {1000.0f, 0.0f, 1000.0f, 2.0f / 3.0f},
               {1150.0f, 0.0f, 1000.0f, 0.5f}, {1300.0f, 0.0f, 1000.0f, 0.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(BulletTrailEffect_c::FadeAt(c.now, c.start, c.end), c.fade, 1e-5f)
        << c.now << " " << c.end;
}

TEST_F(WeaponEffectsTest, AnEndedBulletLosesItsHeadUnlessItIsOfKindTen) {
  Player* shooter = ModelledUnit(100.0f, 100.0f, 1);
  for (const std::int32_t kind : {0, 10}) {
    auto* bullet = new BulletTracer;
    bullet->start(*manager->getCurrentWorld(), shooter->getId(), -1, kind, 0.0f,
                  {150.0f, 30.0f, 100.0f}, {1.0f, 0.0f, 0.0f});
    qvl::VfxHandle_c handle;
    BulletTrailEffect_c* trail = show(new BulletTrailEffect_c(*bullet), handle);
    manager->playbackTime = 100.0f;
    trail->Update(0.0f);
    EXPECT_TRUE(trail->HasHead()) << kind;
    EXPECT_TRUE(isEffectVisible(*trail));
    // The second argument is the time of the end. At 200 ms the bullet has been over for 50 ms, so
    // its trail still draws and only the head depends on the kind; 451 ms is just past 150 + 300.
    bullet->setHead({300.0f, 30.0f, 100.0f}, 150.0f);
    manager->playbackTime = 200.0f;
    trail->Update(0.0f);
    EXPECT_EQ(trail->HasHead(), kind == 10) << kind;
    EXPECT_GE(trail->GetQuadCount(), 1);
    // Faded out 300 ms after its end, it is gone.
    manager->playbackTime = 451.0f;
    trail->Update(0.0f);
    EXPECT_TRUE(handle.IsEmpty()) << kind;
  }
}

TEST_F(WeaponEffectsTest, AMuzzleFlashShows150MsWithADimmingLightAndGoesWithoutItsShooter) {
  Player* shooter = ModelledUnit(100.0f, 100.0f, 1);
  manager->playbackTime = 1050.0f;
  qvl::VfxHandle_c handle;
  MuzzleFlashEffect_c* flash =
      show(new MuzzleFlashEffect_c(shooter->getId(), {1.0f, 0.0f, 0.0f}, 1000.0f), handle);
  // The flash began at 1000 ms and is 50 ms old here, which leaves its light at two thirds.
  flash->Update(0.016f);
  EXPECT_TRUE(isEffectVisible(*flash));
  EXPECT_EQ(flash->GetQuadCount(), 4) << "the flame and three stars";
  ASSERT_NE(flash->GetLight(), nullptr);
  EXPECT_NEAR(flash->GetLight()->colour[3], 1.0f - 50.0f / 150.0f, 1e-5f);
  // The variant depends on the match time alone and not on the flash's age, so a seek to the same
  // moment picks the same one.
  EXPECT_EQ(MuzzleFlashEffect_c::VariantAt(1050.0f), 34 % 3);
  manager->playbackTime = 1151.0f;
  flash->Update(0.016f);
  EXPECT_TRUE(handle.IsEmpty());

  qvl::VfxHandle_c orphan;
  // No unit with the id 999 was added. At an age of 10 ms the flash would still be showing, so the
  // missing shooter is the only reason for it to end.
  MuzzleFlashEffect_c* lost = show(new MuzzleFlashEffect_c(999, {1.0f, 0.0f, 0.0f}, 1000.0f), orphan);
  manager->playbackTime = 1010.0f;
  lost->Update(0.016f);
  EXPECT_TRUE(orphan.IsEmpty()) << "no shooter: the flash lets itself go";
}

TEST_F(WeaponEffectsTest, TheImpactRingsStartInTurnThePlasmaOnlyFrom600Ms) {
  Player* victim = ModelledUnit(200.0f, 200.0f, 2);
  qvl::VfxHandle_c handle;
  PlayerImpactEffect_c* impact = show(
      new PlayerImpactEffect_c(1000.0f, {200.0f, 40.0f, 200.0f}, victim->getId(),
                               PlayerImpactEffect_c::kFightingKind),
      handle);
  // The count falls and rises again: one ring is over by 0.55 s, and another joins between 0.59
  // and 0.61 s, on either side of the 600 ms mark.
  const struct {
    float seconds;
    int rings;
  } cases[] = {{0.3f, 2}, {0.55f, 1}, {0.59f, 1}, {0.61f, 2}, {1.2f, 1}, {1.7f, 0}};
  for (const auto& c : cases) {
    // The impact happened at 1000 ms, so the seconds of the table are added to that.
    manager->playbackTime = 1000.0f + c.seconds * 1000.0f;
    impact->Update(0.016f);
    EXPECT_EQ(impact->GetRingCount(), c.rings) << c.seconds;
  }
  // A plain hit has neither rings nor sparks, only smoke.
  qvl::VfxHandle_c plainHandle;
  PlayerImpactEffect_c* plain = show(new PlayerImpactEffect_c(1000.0f, {200.0f, 40.0f, 200.0f},
                                                              victim->getId(),
                                                              PlayerImpactEffect_c::kPlainKind),
                                     plainHandle);
  // The same 0.3 s at which the fighting kind shows two rings.
  manager->playbackTime = 1300.0f;
  plain->Update(0.016f);
  EXPECT_EQ(plain->GetRingCount(), 0);
  EXPECT_TRUE(plain->GetSparks().empty());
  EXPECT_GE(plain->GetSmoke().GetPuffs().size(), 10u);
  // The first flag wins whatever the second says; the second only chooses between the fighting and
  // the plain kind.
  EXPECT_EQ(PlayerImpactEffect_c::KindOf(true, true), PlayerImpactEffect_c::kBlastKind);
  EXPECT_EQ(PlayerImpactEffect_c::KindOf(false, true), PlayerImpactEffect_c::kFightingKind);
  EXPECT_EQ(PlayerImpactEffect_c::KindOf(false, false), PlayerImpactEffect_c::kPlainKind);
}

// Compares the floats exactly, without a tolerance: the same seed has to give the very same
// sparks, not similar ones. The sizes are checked first so that the index stays within both lists.
bool sameSparks(const std::vector<PlayerImpactEffect_c::Spark_s>& a,
                const std::vector<PlayerImpactEffect_c::Spark_s>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].delay != b[i].delay || a[i].limit != b[i].limit || a[i].size != b[i].size ||
        a[i].angle != b[i].angle || a[i].row != b[i].row || a[i].fraction != b[i].fraction)
      return false;
  }
  return true;
}

// Compares what was drawn by lot for each puff, not whether it is visible; the test checks the
// number on screen separately.
bool samePuffs(const SmoulderPuffs_c& a, const SmoulderPuffs_c& b) {
  if (a.GetPuffs().size() != b.GetPuffs().size()) return false;
  for (std::size_t i = 0; i < a.GetPuffs().size(); ++i) {
    const SmoulderPuffs_c::Puff_s& p = a.GetPuffs()[i];
    const SmoulderPuffs_c::Puff_s& q = b.GetPuffs()[i];
    if (p.delay != q.delay || p.lifetime != q.lifetime || p.size != q.size || p.rise != q.rise ||
        p.spin != q.spin)
      return false;
  }
  return true;
}

TEST_F(WeaponEffectsTest, SparksAndSmokeStayTheSameOnEveryFrameAfterASeekAndWhenASparkComesDue) {
  Player* victim = ModelledUnit(200.0f, 200.0f, 2);
  qvl::VfxHandle_c handle;
  PlayerImpactEffect_c* impact = show(
      new PlayerImpactEffect_c(1000.0f, {200.0f, 40.0f, 200.0f}, victim->getId(),
                               PlayerImpactEffect_c::kFightingKind),
      handle);
  // Before any spark is due, then once the first ones are.
  manager->playbackTime = 1900.0f;
  // At 0.9 s of age the whole list of sparks already exists although none of them is drawn yet.
  impact->Update(0.016f);
  // This is a copy, as is the first puff below, because a later Update may change the effect's own
  // list and the comparison would then prove nothing.
  const auto early = impact->GetSparks();
  const int earlyDrawn = impact->GetSparksDrawn();
  SmoulderPuffs_c::Puff_s firstPuff = impact->GetSmoke().GetPuffs().front();
  ASSERT_GE(early.size(), 4u);
  ASSERT_LT(early.size(), 8u);
  EXPECT_EQ(earlyDrawn, 0) << "every spark waits at least 1 s";
  manager->playbackTime = 2900.0f;
  impact->Update(0.016f);
  // Only the number drawn may grow with time. If sparks were drawn by lot as they came due, the
  // ones already showing would jump.
  EXPECT_TRUE(sameSparks(impact->GetSparks(), early)) << "a spark coming due changes no other";
  EXPECT_GT(impact->GetSparksDrawn(), earlyDrawn);
  EXPECT_EQ(impact->GetSmoke().GetPuffs().front().delay, firstPuff.delay);
  EXPECT_EQ(impact->GetSmoke().GetPuffs().front().size, firstPuff.size);

  // An effect made again by a seek to the same time shows the same.
  qvl::VfxHandle_c again;
  PlayerImpactEffect_c* remade = show(
      new PlayerImpactEffect_c(1000.0f, {200.0f, 40.0f, 200.0f}, victim->getId(),
                               PlayerImpactEffect_c::kFightingKind),
      again);
  // The clock still stands at 2900. This effect has had one Update and the other two, so equal
  // results show that earlier frames leave no trace.
  remade->Update(0.016f);
  EXPECT_TRUE(sameSparks(remade->GetSparks(), impact->GetSparks()));
  EXPECT_EQ(remade->GetSparksDrawn(), impact->GetSparksDrawn());
  EXPECT_TRUE(samePuffs(remade->GetSmoke(), impact->GetSmoke()));
  EXPECT_EQ(remade->GetSmoke().GetDrawnCount(), impact->GetSmoke().GetDrawnCount());

  // Past 6 s it is gone.
  manager->playbackTime = 7100.0f;
  // The impact is 6.1 s old by now.
  impact->Update(0.016f);
  EXPECT_TRUE(handle.IsEmpty());
}

TEST(RocketModelTest, TheRocketShowsFromItsLaunchToItsLastTickSoASeekBeforeTheLaunchHidesIt) {
  // These times are in seconds, with the launch at 1 and the last tick at 2. The rocket outlasts
  // that tick a little: it still shows at 2.02 and is hidden at 2.1.
  const struct {
    float now;
    bool shown;
  } cases[] = {{0.9f, false}, {1.0f, true}, {1.5f, true}, {2.02f, true}, {2.1f, false}};
  for (const auto& c : cases)
    EXPECT_EQ(RocketProjectileEffect_c::ShownAt(c.now, 1.0f, 2.0f), c.shown) << c.now;
}

TEST_F(WeaponEffectsTest, ARocketTrailThatNeverMovedDrawsNothingAndEndsTwoSecondsAfterItsLaunch) {
  qvl::VfxHandle_c handle;
  const qvl::Vector3_s at{100.0f, 30.0f, 100.0f};
  // Launch and head share one place and one time, so the path has no length to lay puffs along.
  RocketTrailEffect_c* trail = show(new RocketTrailEffect_c(77, at, 1.0f, at, 1.0f), handle);
  manager->playbackTime = 2500.0f;
  trail->Update(0.016f);
  EXPECT_EQ(trail->GetPuffCount(), 0);
  EXPECT_FALSE(handle.IsEmpty());
  // Exactly 2 s after the launch at 1 s: the limit itself already ends the trail.
  manager->playbackTime = 3000.0f;
  trail->Update(0.016f);
  EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(WeaponEffectsTest, TheOldestTrailPuffsAreNearTheLaunchAndASeekShowsTheSame) {
  manager->playbackTime = 2000.0f;
  qvl::VfxHandle_c first, again;
  // 300 units in one second.
  RocketTrailEffect_c* trail = show(
      new RocketTrailEffect_c(77, {0.0f, 30.0f, 0.0f}, 1.0f, {300.0f, 30.0f, 0.0f}, 2.0f), first);
  trail->Update(0.016f);
  ASSERT_GT(trail->GetPuffCount(), 10);
  // A puff's age is the time since the rocket passed its place. The rocket left at 1 s and it is
  // now 2 s, so the puffs run from almost 1 s old at the launch to almost 0 at the head.
  EXPECT_GT(trail->GetFirstPuffAge(), 0.9f) << "passed almost a second ago";
  EXPECT_LT(trail->GetLastPuffAge(), 0.1f) << "passed just now";
  EXPECT_TRUE(isEffectVisible(*trail));

  RocketTrailEffect_c* remade = show(
      new RocketTrailEffect_c(77, {0.0f, 30.0f, 0.0f}, 1.0f, {300.0f, 30.0f, 0.0f}, 2.0f), again);
  remade->Update(0.016f);
  EXPECT_EQ(remade->GetPuffCount(), trail->GetPuffCount());
  EXPECT_EQ(remade->GetFirstPuffAge(), trail->GetFirstPuffAge());

  // Before its launch it hides; before its head's last move it lets go.
  manager->playbackTime = 1500.0f;
  // At 1.5 s the rocket is already in flight, but the head position given to this trail belongs to
  // 2 s.
  trail->Update(0.016f);
  EXPECT_TRUE(first.IsEmpty());
}

TEST_F(WeaponEffectsTest, TheThrownModelFollowsItsObjectAndItsTrailSmokesFiveSeconds) {
  Grenade thrown;
  thrown.setPosition(120.0f, 240.0f);
  qvl::VfxHandle_c model;
  GrenadeProjectileEffect_c* shown = show(new GrenadeProjectileEffect_c(thrown), model);
  shown->Start();
  EXPECT_NE(shown->GetMesh(), nullptr);
  EXPECT_TRUE(isEffectVisible(*shown));
  const qvl::Matrix44_s& placed = shown->GetRenderable()->GetRootTransform()->GetWorldMatrix();
  // The object's second ground coordinate becomes Z in the scene, as Y is the height there; row 3
  // of the matrix holds the place.
  EXPECT_NEAR(placed.m[3][0], 120.0f, 1e-3f);
  EXPECT_NEAR(placed.m[3][2], 240.0f, 1e-3f);
  // The squared length of a row is the squared scale however the model is turned, so the check
  // needs no knowledge of its rotation.
  EXPECT_NEAR(placed.m[0][0] * placed.m[0][0] + placed.m[0][1] * placed.m[0][1] +
                  placed.m[0][2] * placed.m[0][2],
              GrenadeProjectileEffect_c::kScale * GrenadeProjectileEffect_c::kScale, 1e-3f);

  ThrownObjectTrail path;
  path.setId(55);
  path.setLaunchTime(1000.0f);
  ThrownObjectKeyframe keyframe;
  keyframe.time = 1000.0f;
  keyframe.x = 100.0f;
  keyframe.y = 100.0f;
  keyframe.height = 20.0f;
  // A single keyframe is enough for smoke, unlike the rocket's trail, which draws nothing without
  // movement.
  path.addKeyframe(keyframe);
  qvl::VfxHandle_c smoke;
  GrenadeTrailEffect_c* trail = show(new GrenadeTrailEffect_c(path), smoke);
  manager->playbackTime = 2000.0f;
  trail->Update(0.016f);
  EXPECT_GE(trail->GetThickSmoke().GetPuffs().size(), 10u);
  // The thin smoke has a fixed number of puffs, while the thick smoke is only held to a lower
  // bound.
  EXPECT_EQ(trail->GetThinSmoke().GetPuffs().size(), 60u);
  EXPECT_GT(trail->GetThickSmoke().GetDrawnCount(), 0);
  // The launch was at 1000 ms, so the trail is 5.1 s old and past its five seconds.
  manager->playbackTime = 6100.0f;
  trail->Update(0.016f);
  EXPECT_TRUE(smoke.IsEmpty());
}

}  // namespace
