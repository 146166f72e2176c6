/*
 * Steps impact smoke, cut debris and spawn rings through time by hand and checks when they show,
 * fade and end. The tests set the playback clock, in milliseconds, and then call Update or Tick
 * with seconds. Smoke and debris follow the clock, while a ring does so only if it was given a
 * start time. The handle passed to show() turns empty when its effect ends, which is how the tests
 * see the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/encounter/WallSmoulder.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/walls/CutDebrisEffect.h"
#include "game/presentation/walls/SpawnRingEffect.h"
#include "game/presentation/walls/WallImpactSmokeEffect.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

class SmallEffectsTest : public EffectTest {
 protected:
  // A smoulder object cut at the time along a square outline.
  void cut(WallSmoulder& owner, float cutTime) {
    std::vector<WallSmoulder::Point> points;
    const float corners[4][4] = {{100, 0, 100, 0}, {140, 0, 100, 0}, {140, 80, 100, 0},
                                 {100, 80, 100, 0}};
    for (const auto& corner : corners) {
      WallSmoulder::Point point;
      // Copies the bits of four floats into the point's words, so words must not be larger than
      // one corner's 16 bytes. The first two values trace the outline; the other two stay at 100
      // and 0.
      std::memcpy(point.words, corner, sizeof(point.words));
      points.push_back(point);
    }
    owner.setPoints(cutTime, points);
  }
};

TEST_F(SmallEffectsTest, ImpactSmokeStaysForASecondThenFadesOutAsItGrows) {
  qvl::VfxHandle_c handle;
  clock.playbackTime = 5000.0f;
  auto* smoke = show(new WallImpactSmokeEffect_c(qvl::Vector3_s{10.0f, 40.0f, 0.0f},
                                                 qvl::Vector3_s{0.0f, 0.0f, 1.0f}, 5000.0f),
                     handle);
  struct Step {
    float now, alpha, size;
  };
  // Age comes from the clock; the 0.016 given to Update does not add up to these steps. Alpha
  // holds 0.7 for the first second and reaches 0 after the next, with 0.35 halfway. Size grows by
  // 3 a second from 2.5: 2.5 + 1.5 * 3 = 7.0 at 6500.
  for (const Step step : {Step{5000.0f, 0.7f, 2.5f}, Step{6000.0f, 0.7f, 5.5f},
                          Step{6500.0f, 0.35f, 7.0f}, Step{7000.0f, 0.0f, 8.5f}}) {
    clock.playbackTime = step.now;
    smoke->Update(0.016f);
    EXPECT_NEAR(smoke->GetAlpha(), step.alpha, 1e-5f) << step.now;
    EXPECT_NEAR(smoke->GetSize(), step.size, 1e-4f) << step.now;
    EXPECT_TRUE(isEffectVisible(*smoke));
  }
  // It drifts along its direction from just off the hit point.
  EXPECT_GE(smoke->GetStart().z, 0.0f);
  EXPECT_LT(smoke->GetStart().z, 0.1f);
  EXPECT_NEAR(smoke->GetCentre().z, smoke->GetStart().z + 1.0f + 4.0f, 1e-4f);
  // At exactly two seconds the smoke is still alive, though its alpha is 0; one millisecond more
  // ends it.
  clock.playbackTime = 7001.0f;
  smoke->Update(0.016f);
  EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(SmallEffectsTest, ImpactSmokeBeforeItsHitShowsNothing) {
  qvl::VfxHandle_c handle;
  clock.playbackTime = 1000.0f;
  auto* smoke = show(new WallImpactSmokeEffect_c(qvl::Vector3_s{}, qvl::Vector3_s{1.0f, 0.0f, 0.0f},
                                                 3000.0f),
                     handle);
  // Two seconds before the hit the smoke is hidden but stays alive, so it can still appear once
  // the clock gets there.
  smoke->Update(0.016f);
  EXPECT_FALSE(isEffectVisible(*smoke));
  EXPECT_FALSE(handle.IsEmpty());
}

TEST_F(SmallEffectsTest, DebrisOfACutTooLongAgoOrStillToComeEndsAtOnce) {
  // The first time is 12000 ms after the cut, the second 400 ms before it. Unlike impact smoke,
  // debris does not wait for its time to come.
  for (const float now : {12000.0f + 500.0f, 100.0f}) {
    WallSmoulder owner;
    cut(owner, 500.0f);
    clock.playbackTime = now;
    qvl::VfxHandle_c handle;
    auto* debris = show(new CutDebrisEffect_c(owner), handle);
    debris->Update(0.016f);
    EXPECT_TRUE(handle.IsEmpty()) << now;
  }
}

TEST_F(SmallEffectsTest, DebrisMadeAgainAfterASeekBuildsTheSamePuffs) {
  WallSmoulder owner;
  cut(owner, 2000.0f);
  auto built = [](const CutDebrisEffect_c& debris) {
    const auto& puffs = debris.GetPuffs().GetPuffs();
    std::uint64_t hash = hashBytes(puffs.data(), puffs.size() * sizeof(puffs[0]));
    const std::int32_t drawn = debris.GetPuffs().GetDrawnCount();
    hash = hashBytes(&drawn, sizeof(drawn), hash);
    for (const qvl::DrawItem_c& item : debris.GetMesh().GetDrawItems()) {
      hash = hashBytes(&item.boundsMin, sizeof(item.boundsMin), hash);
      hash = hashBytes(&item.boundsMax, sizeof(item.boundsMax), hash);
    }
    return hash;
  };
  // One effect runs from the cut on; the other is made at 4 s, as after a
  // seek.
  qvl::VfxHandle_c running;
  auto* first = show(new CutDebrisEffect_c(owner), running);
  // The first effect gets 63 updates and the second just one, both ending at 4000. Equal hashes
  // mean that the puffs depend on the cut and the clock, not on how many updates came before.
  for (float t = 2016.0f; t < 4000.0f; t += 32.0f) {
    clock.playbackTime = t;
    first->Update(0.032f);
  }
  clock.playbackTime = 4000.0f;
  first->Update(0.032f);
  const std::uint64_t ranThrough = built(*first);
  EXPECT_GT(first->GetPuffs().GetDrawnCount(), 0);
  EXPECT_TRUE(isEffectVisible(*first));

  qvl::VfxHandle_c again;
  auto* second = show(new CutDebrisEffect_c(owner), again);
  second->Update(0.032f);
  EXPECT_EQ(built(*second), ranThrough);
  const std::size_t count = first->GetPuffs().GetPuffs().size();
  EXPECT_GE(count, 15u);
  EXPECT_LT(count, 20u);
}

TEST_F(SmallEffectsTest, SpawnRingsFadeByTheirExponentAndEndAfterTenSeconds) {
  const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  qvl::VfxHandle_c firstLook, normal;
  clock.playbackTime = 1000.0f;
  auto* gentle = show(new SpawnRingEffect_c(qvl::Vector3_s{50.0f, 0.0f, 50.0f}, 1000.0f, colour, true),
                      firstLook);
  // Start -1: the ring runs on its own age.
  auto* sharp = show(new SpawnRingEffect_c(qvl::Vector3_s{}, -1.0f, colour, false), normal);
  EXPECT_EQ(gentle->GetExponent(), 2.0f);
  EXPECT_EQ(sharp->GetExponent(), 4.0f);

  clock.playbackTime = 2000.0f;  // one second of match time for the first
  gentle->Tick(1.0f);
  sharp->Tick(0.25f);
  sharp->Tick(0.25f);  // half a second of its own age
  EXPECT_FLOAT_EQ(gentle->GetAlpha(), SpawnRingEffect_c::AlphaAt(2.0f, 2.0f));
  EXPECT_FLOAT_EQ(sharp->GetAlpha(), SpawnRingEffect_c::AlphaAt(0.5f, 4.0f));
  EXPECT_NE(SpawnRingEffect_c::AlphaAt(1.0f, 2.0f), SpawnRingEffect_c::AlphaAt(1.0f, 4.0f));
  EXPECT_FLOAT_EQ(gentle->GetMesh().GetTotalMax().x, 75.0f);
  EXPECT_FLOAT_EQ(gentle->GetMesh().GetTotalMax().y, 0.01f);

  // Exactly ten seconds after its start at 1000 the ring still lives; the limit has to be passed,
  // as at 11001.
  clock.playbackTime = 11000.0f;
  gentle->Tick(0.1f);
  EXPECT_FALSE(firstLook.IsEmpty());
  clock.playbackTime = 11001.0f;
  gentle->Tick(0.1f);
  EXPECT_TRUE(firstLook.IsEmpty());
  // The age is 0.5 here, so 38 ticks bring it to 10.0 and the 39th to 10.25. The cap of 40 keeps
  // the loop finite should the ring not end.
  for (int i = 0; i < 40 && !normal.IsEmpty(); ++i) sharp->Tick(0.25f);
  EXPECT_TRUE(normal.IsEmpty());
  EXPECT_GT(sharp->GetAge(), 10.0f);
}

TEST(SpawnRingAlphaTest, TheCurveStaysWithinZeroAndOne) {
  for (const float exponent : {2.0f, 4.0f}) {
    // Steps of 0.25 are exact in binary, so the loop really does sample 20.0 as its last value.
    for (float t = 0.0f; t <= 20.0f; t += 0.25f) {
      const float alpha = SpawnRingEffect_c::AlphaAt(t, exponent);
      EXPECT_GE(alpha, 0.0f);
      EXPECT_LE(alpha, 1.0f);
    }
    EXPECT_EQ(SpawnRingEffect_c::AlphaAt(20.0f, exponent), 0.0f);
  }
}

}  // namespace
