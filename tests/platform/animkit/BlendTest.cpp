/*
 * Checks how weighted clips mix into one pose, using a chain of four bones whose results can be
 * worked out by hand. Controls wrap single-frame clips and are added by pointer to an
 * AnimatedSkeleton; sampleAndBlend then writes bone transforms into a Pose and float slots into a
 * vector. Because the clips are still, playback time plays no part in the blended values. The last
 * test leaves blending aside and checks how a Pose keeps its local and model transforms in step.
 */
#include "platform/animkit/AnimatedSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

animkit::Transform at(float x, float y, float z) {
  animkit::Transform t;
  t.translation = {x, y, z};
  return t;
}

// Four bones in a chain, each one unit up; partitions " Low" 0-1, " High" 2-3.
animkit::Skeleton fourBones() {
  animkit::Skeleton s;
  for (int i = 0; i < 4; ++i) {
    s.bones.push_back({animkit::KitString("B"), false});
    // The first bone gets parent -1, which marks it as the root.
    s.parents.push_back(static_cast<std::int16_t>(i - 1));
    s.referencePose.push_back(at(0, 1, 0));
  }
  s.floatSlots.push_back({animkit::KitString("F"), 0.75f});
  s.partitions.push_back({animkit::KitString(" Low"), 0, 2});
  s.partitions.push_back({animkit::KitString(" High"), 2, 2});
  return s;
}

// A still clip of the tracks, every track at (x, 1, 0), float track at f.
animkit::Clip still(std::uint32_t tracks, float x, float f) {
  animkit::Clip clip;
  clip.duration = 1.0f;
  clip.frameCount = 1;
  clip.trackCount = tracks;
  clip.floatTrackCount = 1;
  for (std::uint32_t i = 0; i < tracks; ++i) clip.transforms.push_back(at(x, 1, 0));
  clip.floats.push_back(f);
  return clip;
}

TEST(BlendTest, WeightsBlendPerBoneOverPartitions) {
  const animkit::Skeleton skeleton = fourBones();
  animkit::AnimatedSkeleton animated(skeleton);
  // Without a binding, track i drives bone i, so this clip covers all four bones.
  const animkit::Clip full = still(4, 2.0f, 1.0f);
  animkit::Clip high = still(2, 6.0f, 0.0f);
  high.floatTrackCount = 0;
  high.floats.clear();
  animkit::Binding highBinding;
  // Partition 1 places the two tracks on bones 2 and 3; unbound, they would land on bones 0 and 1.
  highBinding.partitionIndices = {1};
  animkit::Control base(&full, nullptr);
  animkit::Control upper(&high, &highBinding);
  base.masterWeight = 1.0f;
  upper.masterWeight = 3.0f;
  animated.addControl(&base);
  animated.addControl(&upper);
  animkit::Pose pose(skeleton);
  animkit::KitVector<float> floats;
  animated.sampleAndBlend(pose, floats);
  EXPECT_FLOAT_EQ(pose.local()[0].translation.x, 2.0f);  // only the full clip
  EXPECT_FLOAT_EQ(pose.local()[2].translation.x, 5.0f);  // (2 x 1 + 6 x 3) / 4
  // The weight of 3 must not count for a slot that its clip does not drive: dividing by the total
  // of 4 would give 0.25.
  EXPECT_FLOAT_EQ(floats[0], 1.0f);  // the upper clip has no float track
}

TEST(BlendTest, LightBonesTakeTheReferencePose) {
  const animkit::Skeleton skeleton = fourBones();
  animkit::AnimatedSkeleton animated(skeleton);
  const animkit::Clip full = still(4, 2.0f, 1.0f);
  animkit::Control control(&full, nullptr);
  animated.addControl(&control);
  animkit::Pose pose(skeleton);
  animkit::KitVector<float> floats;
  for (const float weight : {0.01f, 0.02f}) {
    control.masterWeight = weight;
    animated.sampleAndBlend(pose, floats);
    // Weights are normalised, so a lone control gives its clip's full x of 2.0 even at weight
    // 0.02. At or below the threshold the bone falls back to x = 0 and the float slot to its
    // default of 0.75.
    const bool reference = weight <= animkit::kReferencePoseWeightThreshold;
    EXPECT_FLOAT_EQ(pose.local()[1].translation.x, reference ? 0.0f : 2.0f) << weight;
    EXPECT_FLOAT_EQ(floats[0], reference ? 0.75f : 1.0f) << weight;
  }
}

TEST(BlendTest, OppositeHemispheresBlendToTheSameRotation) {
  animkit::Skeleton skeleton = fourBones();
  animkit::Clip a = still(1, 0.0f, 0.0f);
  animkit::Clip b = still(1, 0.0f, 0.0f);
  const float s = std::sin(0.25f), c = std::cos(0.25f);
  // A half angle of 0.25 makes a turn of 0.5 radians about y. Summed with equal weights and no
  // sign alignment, a quaternion and its negation would cancel to zero and leave nothing to
  // normalise.
  a.transforms[0].rotation = {0.0f, s, 0.0f, c};
  b.transforms[0].rotation = {0.0f, -s, 0.0f, -c};  // the same turn
  animkit::AnimatedSkeleton animated(skeleton);
  animkit::Control ca(&a, nullptr), cb(&b, nullptr);
  animated.addControl(&ca);
  animated.addControl(&cb);
  animkit::Pose pose(skeleton);
  animkit::KitVector<float> floats;
  animated.sampleAndBlend(pose, floats);
  EXPECT_NEAR(std::fabs(pose.local()[0].rotation.y), s, 1e-6f);
  EXPECT_NEAR(std::fabs(pose.local()[0].rotation.w), c, 1e-6f);
}

TEST(BlendTest, RemovingAControlMovesTheLastIntoItsPlace) {
  const animkit::Skeleton skeleton = fourBones();
  animkit::AnimatedSkeleton animated(skeleton);
  animkit::Clip clip = still(1, 0.0f, 0.0f);
  animkit::Control first(&clip, nullptr), second(&clip, nullptr), third(&clip, nullptr);
  animated.addControl(&first);
  animated.addControl(&second);
  animated.addControl(&third);
  // The order goes from first, second, third to third, second, so an index is not stable across a
  // removal.
  animated.removeControl(&first);
  ASSERT_EQ(animated.controlCount(), 2);
  EXPECT_EQ(animated.control(0), &third);
  EXPECT_EQ(animated.control(1), &second);
  animated.step(0.25f);
  EXPECT_FLOAT_EQ(second.localTime, 0.25f);
  EXPECT_FLOAT_EQ(first.localTime, 0.0f);
}

TEST(PoseTest, ModelTransformsAreLazyAndBothSetModesWork) {
  const animkit::Skeleton skeleton = fourBones();
  animkit::Pose pose(skeleton);
  EXPECT_FLOAT_EQ(pose.model(3).translation.y, 4.0f);
  // Writing through accessLocal has to make the cached model transforms stale. Bone 0 now
  // contributes 2, so bone 3 moves to 2 + 1 + 1 + 1 = 5; a stale cache would still answer 4.
  pose.accessLocal()[0].translation.y = 2.0f;
  EXPECT_FLOAT_EQ(pose.model(3).translation.y, 5.0f);

  // Follow: the bones below move with bone 1.
  animkit::Pose follow(skeleton);
  // Bone 0 stays at (0, 1, 0), so bone 1's local becomes (3, 1, 0). The locals below are
  // unchanged, which puts bone 3 at y = 2 + 1 + 1 = 4.
  follow.setModel(1, at(3, 2, 0), animkit::Pose::Children::Follow);
  EXPECT_FLOAT_EQ(follow.model(1).translation.x, 3.0f);
  EXPECT_FLOAT_EQ(follow.model(3).translation.x, 3.0f);
  EXPECT_FLOAT_EQ(follow.model(3).translation.y, 4.0f);
  EXPECT_FLOAT_EQ(follow.local()[1].translation.x, 3.0f);

  // KeepModel: bone 2 stays where it was, and so does bone 3 under it.
  animkit::Pose keep(skeleton);
  // Bone 2 holds its model position (0, 3, 0) because its local is rewritten against the moved
  // parent: x = 0 - 3 = -3.
  keep.setModel(1, at(3, 2, 0), animkit::Pose::Children::KeepModel);
  EXPECT_FLOAT_EQ(keep.model(1).translation.x, 3.0f);
  EXPECT_NEAR(keep.model(2).translation.x, 0.0f, 1e-6f);
  EXPECT_NEAR(keep.model(3).translation.y, 4.0f, 1e-6f);
  EXPECT_NEAR(keep.local()[2].translation.x, -3.0f, 1e-6f);
}

}  // namespace
