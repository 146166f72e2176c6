/*
 * Places a match clock around an explosion that starts at 1000 ms and checks its light, smoke,
 * fireball and end. Each test sets the clock before it calls Update, which is given a step of 0,
 * so the age comes from the clock alone. The frame tests need no running effect: they compare the
 * order in which frames play with the order in which their records are stored.
 */
#include "game/presentation/effects/ExplosionEffect.h"

#include <gtest/gtest.h>

#include "engine/graphics/Lights.h"
#include "game/presentation/effects/ExplosionFrames.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

class ExplosionEffectTest : public EffectTest {
 protected:
  // Everything but the radius and the grenade flag is fixed, so two blasts made here can be
  // compared puff for puff.
  ExplosionEffect_c* spawn(float radius, bool grenade, qvl::VfxHandle_c& handle) {
    return show(new ExplosionEffect_c(7, 1000.0f, grenade, {300.0f, 30.0f, 200.0f}, radius, 0.0f),
                handle);
  }
};

TEST_F(ExplosionEffectTest, OnlyALargeBlastHasALightAndASmallOneAQuarterOfTheSmoke) {
  clock.playbackTime = 3500.0f;  // every puff is born by 2.5 s
  qvl::VfxHandle_c small;
  qvl::VfxHandle_c large;
  ExplosionEffect_c* a = spawn(100.0f, false, small);
  ExplosionEffect_c* b = spawn(150.0f, false, large);
  a->Update(0.0f);
  b->Update(0.0f);
  EXPECT_EQ(a->GetLight(), nullptr);
  ASSERT_NE(b->GetLight(), nullptr);
  // The light scales with the blast: half of 150 is 75, and 1.25 times 150 is 187.5.
  EXPECT_FLOAT_EQ(b->GetLight()->innerRadius, 75.0f);
  EXPECT_FLOAT_EQ(b->GetLight()->radius, 187.5f);
  // The light dims over 3 s: (1 - 2.5 / 3)^2.
  EXPECT_NEAR(b->GetLight()->colour[3], (1.0f - 2500.0f / 3000.0f) * (1.0f - 2500.0f / 3000.0f),
              1e-5f);
  // The same seed draws the same count, cut to a quarter for the small one.
  const std::size_t puffs = b->GetSmoke().GetPuffs().size();
  EXPECT_GE(puffs, 50u);
  EXPECT_LT(puffs, 80u);
  // Whole-number division drops the rest, so 79 puffs would leave 19.
  EXPECT_EQ(a->GetSmoke().GetPuffs().size(), puffs / 4);
}

TEST_F(ExplosionEffectTest, TheFrameStopsAtTheLastAndTheFireballFadesAfterOneDuration) {
  // Progress is multiplied by the last frame's number, cut to a whole number and kept in range:
  // 0.5 * 63 = 31.5 gives 31, 3.0 stays at 63 and -1.0 at 0.
  const struct {
    bool grenade;
    float progress;
    int frame;
  } frames[] = {{false, 0.0f, 0}, {false, 0.5f, 31}, {false, 1.0f, 63}, {false, 3.0f, 63},
                {true, 1.0f, 31}, {true, -1.0f, 0}};
  for (const auto& f : frames)
    EXPECT_EQ(ExplosionEffect_c::FrameAt(f.grenade, f.progress), f.frame)
        << f.grenade << " " << f.progress;
  EXPECT_FLOAT_EQ(ExplosionEffect_c::FireballAlpha(false, 2999.0f), 1.0f);
  EXPECT_FLOAT_EQ(ExplosionEffect_c::FireballAlpha(false, 4500.0f), 0.125f);
  EXPECT_FLOAT_EQ(ExplosionEffect_c::FireballAlpha(true, 1800.0f), 0.0f);
}

TEST_F(ExplosionEffectTest, TheFrameTablesFollowTheirSheetsAndNoTwoPiecesShareTexels) {
  for (bool grenade : {false, true}) {
    const ExplosionFrame_s* records = explosionFrameRecords(grenade);
    const int count = explosionFrameCount(grenade);
    for (int frame = 0; frame < count; ++frame) {
      // Records are not stored in playing order, so a frame has to go through explosionRecordIndex
      // before it can be compared with its sheet.
      const ExplosionFrame_s& record = records[explosionRecordIndex(grenade, frame)];
      EXPECT_EQ(record.sheet, explosionFrameSheet(grenade, frame));
      EXPECT_EQ(record.pieceCount, 2);
      for (int other = 0; other < frame; ++other) {
        const ExplosionFrame_s& earlier = records[explosionRecordIndex(grenade, other)];
        // The same coordinates on different sheets are different texels, so only frames of one
        // sheet can clash.
        if (earlier.sheet != record.sheet) continue;
        EXPECT_FALSE(earlier.pieces[0].u == record.pieces[0].u &&
                     earlier.pieces[0].v == record.pieces[0].v)
            << "frames " << other << " and " << frame << " share a cell";
      }
    }
  }
  // The stored order: the last row first.
  EXPECT_EQ(explosionRecordIndex(false, 0), 56);
  // Rows of eight are stored in reverse while columns keep their place: frame 63 is row 7, column
  // 7, which gives (7 - 7) * 8 + 7 = 7.
  EXPECT_EQ(explosionRecordIndex(false, 63), 7);
  // The grenade has four rows: frame 9 is row 1, column 1, which gives (3 - 1) * 8 + 1 = 17.
  EXPECT_EQ(explosionRecordIndex(true, 9), 17);
  EXPECT_EQ(explosionFrameSheet(false, 2), 1);
  EXPECT_EQ(explosionFrameSheet(false, 50), 0);
  EXPECT_EQ(explosionFrameSheet(true, 9), 0);
}

TEST_F(ExplosionEffectTest, ItEndsBeforeItsStartAndSixSecondsAfter) {
  // One millisecond before the start at 1000, and one after the 6000 ms of life.
  const float times[] = {999.0f, 7001.0f};
  for (float t : times) {
    clock.playbackTime = t;
    qvl::VfxHandle_c handle;
    ExplosionEffect_c* effect = spawn(150.0f, false, handle);
    effect->Update(0.0f);
    EXPECT_TRUE(effect->IsReleased()) << t;
  }
  clock.playbackTime = 6999.0f;
  qvl::VfxHandle_c handle;
  ExplosionEffect_c* effect = spawn(150.0f, false, handle);
  effect->Update(0.0f);
  EXPECT_FALSE(effect->IsReleased());
}

}  // namespace
