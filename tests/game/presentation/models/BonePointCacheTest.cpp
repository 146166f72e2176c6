/*
 * Checks a cache that remembers where a unit's bones were at a given time. An ask for a time above
 * 0 walks the skeleton once and is then answered from memory; a time of 0 or below means now and
 * is worked out afresh on each ask. The walk count tells the two apart, and the entry count shows
 * what was kept. Failed asks leave no entry behind.
 */
#include "game/presentation/models/BonePointCache.h"

#include <gtest/gtest.h>

#include "engine/animation/SkeletonInstance.h"
#include "tests/game/presentation/models/UnitModelFixture.h"

namespace {

// A unit whose model is the one its model reference points at, in the
// reference pose.
class BonePointCacheTest : public UnitModelTest {
 protected:
  Player* ModelledUnit(float x, float y) {
    Player* unit = addUnit(x, y, 1);
    CharacterSceneComponent_c* model = Model(*unit);
    if (model == nullptr) return unit;
    unit->modelRef().Set(&models.back()->refList());
    auto* skeleton = static_cast<qvl::SkeletonComponent_c*>(models.back()->FindComponent(
        qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
    // Without an animation running, the bone matrices have to be worked out here before a bone can
    // be looked up.
    if (skeleton != nullptr) skeleton->GetInstance()->UpdateBoneMatrices();
    return unit;
  }
};

TEST_F(BonePointCacheTest, ASecondAskAtTheSameTimeIsAnsweredWithoutWalkingTheSkeleton) {
  Player* unit = ModelledUnit(200.0f, 300.0f);
  BonePointCache cache;
  qvl::Vector3_s first, second;
  ASSERT_TRUE(cache.getBonePoint(1.5f, "Bip001 Head", unit->getId(), first));
  EXPECT_GT(first.y, 50.0f) << "the head stands above the floor";
  // The wide tolerance is there because the head need not stand exactly above the unit's position.
  EXPECT_NEAR(first.x, 200.0f, 30.0f);
  EXPECT_NEAR(first.z, 300.0f, 30.0f);
  ASSERT_TRUE(cache.getBonePoint(1.5f, "Bip001 Head", unit->getId(), second));
  EXPECT_EQ(cache.GetWalkCount(), 1);
  EXPECT_EQ(second.y, first.y);

  // The unit moved: a new time finds it where it is now, the old one keeps
  // its answer.
  unit->setPosition(400.0f, 300.0f);
  ASSERT_TRUE(cache.getBonePoint(2.0f, "Bip001 Head", unit->getId(), second));
  EXPECT_NEAR(second.x - first.x, 200.0f, 1e-3f);
  // The unit now stands 200 further on, yet the answer for 1.5 is the one from before the move,
  // with no third walk.
  ASSERT_TRUE(cache.getBonePoint(1.5f, "Bip001 Head", unit->getId(), second));
  EXPECT_EQ(second.x, first.x);
  EXPECT_EQ(cache.GetWalkCount(), 2);
}

TEST_F(BonePointCacheTest, NowIsNeverKeptAndAMissingBoneOrUnitIsNotFound) {
  Player* unit = ModelledUnit(200.0f, 300.0f);
  BonePointCache cache;
  qvl::Vector3_s point;
  for (int ask = 0; ask < 2; ++ask) ASSERT_TRUE(cache.getBonePoint(-1.0f, "Bip001 Neck", unit->getId(), point));
  EXPECT_TRUE(cache.getBonePoint(0.0f, "Bip001 Neck", unit->getId(), point));
  // Two asks at -1 and one at 0 make three walks, so none was answered from memory.
  EXPECT_EQ(cache.GetWalkCount(), 3);
  EXPECT_EQ(cache.GetEntryCount(), 0);

  EXPECT_FALSE(cache.getBonePoint(1.0f, "No Such Bone", unit->getId(), point));
  // A failed ask clears the point, which still held the neck's place from the asks above.
  EXPECT_EQ(point.x, 0.0f);
  EXPECT_FALSE(cache.getBonePoint(1.0f, "Bip001 Neck", 12345, point));
  // One missing bone of the pair is enough to fail, even though the neck exists.
  EXPECT_FALSE(cache.getPointBetweenBones(1.0f, "Bip001 Neck", "No Such Bone", 0.5f,
                                          unit->getId(), point));
  EXPECT_EQ(cache.GetEntryCount(), 0);
}

TEST_F(BonePointCacheTest, TwoFractionsOfOnePairAreKeptApart) {
  Player* unit = ModelledUnit(200.0f, 300.0f);
  BonePointCache cache;
  qvl::Vector3_s neck, pelvis, quarter, half;
  // Asked for as now, so these two leave no entries and the count of 2 below comes from the
  // fractions alone.
  ASSERT_TRUE(cache.getBonePoint(-1.0f, "Bip001 Neck", unit->getId(), neck));
  ASSERT_TRUE(cache.getBonePoint(-1.0f, "Bip001 Pelvis", unit->getId(), pelvis));
  ASSERT_TRUE(cache.getPointBetweenBones(1.0f, "Bip001 Neck", "Bip001 Pelvis", 0.25f,
                                         unit->getId(), quarter));
  ASSERT_TRUE(cache.getPointBetweenBones(1.0f, "Bip001 Neck", "Bip001 Pelvis", 0.5f,
                                         unit->getId(), half));
  EXPECT_EQ(cache.GetEntryCount(), 2);
  // The fraction runs from the first bone to the second: 0.25 lies a quarter of the way from the
  // neck to the pelvis.
  EXPECT_NEAR(quarter.y, neck.y + (pelvis.y - neck.y) * 0.25f, 1e-3f);
  EXPECT_NEAR(half.y, (neck.y + pelvis.y) / 2.0f, 1e-3f);
  const std::int32_t walks = cache.GetWalkCount();
  // Reuses half for the answer: it must now hold the quarter point, which shows that the fraction
  // is part of what the cache looks up.
  ASSERT_TRUE(cache.getPointBetweenBones(1.0f, "Bip001 Neck", "Bip001 Pelvis", 0.25f,
                                         unit->getId(), half));
  EXPECT_EQ(cache.GetWalkCount(), walks);
  EXPECT_EQ(half.y, quarter.y);
}

}  // namespace
