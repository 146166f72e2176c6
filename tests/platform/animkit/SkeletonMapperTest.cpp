/*
 * Checks how bones of two skeletons are paired and how a pose then crosses from one to the other.
 * Pairs are worked out once, when the mapper is built from both skeletons, and sourceBone answers
 * with -1 for a target bone that has none. mapPose uses those pairs to take rotations from the
 * source, while translations and unpaired bones come from the target's reference pose.
 */
#include "platform/animkit/SkeletonMapper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

animkit::Transform bone(float y, float turn) {
  animkit::Transform t;
  t.translation = {0.0f, y, 0.0f};
  t.rotation = {0.0f, std::sin(turn / 2), 0.0f, std::cos(turn / 2)};
  return t;
}

animkit::Skeleton skeletonOf(std::initializer_list<const char*> names, float y, float turn) {
  animkit::Skeleton s;
  int i = 0;
  for (const char* name : names) {
    s.bones.push_back({animkit::KitString(name), false});
    s.parents.push_back(static_cast<std::int16_t>(i++ - 1));
    s.referencePose.push_back(bone(y, turn));
  }
  return s;
}

TEST(SkeletonMapperTest, NamesPairBonesWithinTheTolerances) {
  const animkit::Skeleton source = skeletonOf({"Pelvis", "Spine", "Head"}, 1.0f, 0.0f);
  animkit::Skeleton target = skeletonOf({"Head", "Pelvis", "Spine", "Tail"}, 2.0f, 0.0f);
  // Spine has a namesake, but a turn of 1 radian exceeds the limit of about 0.52, so the pair is
  // refused.
  target.referencePose[2] = bone(2.0f, 1.0f);  // turned beyond pi / 6
  const animkit::SkeletonMapper mapper(source, target);
  EXPECT_EQ(mapper.sourceBone(0), 2);
  EXPECT_EQ(mapper.sourceBone(1), 0);
  EXPECT_EQ(mapper.sourceBone(2), -1);
  EXPECT_EQ(mapper.sourceBone(3), -1);

  // A bone without a name pair takes a source bone at its place.
  const animkit::Skeleton other = skeletonOf({"A", "B"}, 1.0f, 0.0f);
  const animkit::Skeleton renamed = skeletonOf({"X", "Y"}, 1.0f, 0.0f);
  const animkit::SkeletonMapper byPlace(other, renamed);
  // Y and B share no name, but both stand at height 1 + 1 = 2.
  EXPECT_EQ(byPlace.sourceBone(1), 1);
}

TEST(SkeletonMapperTest, RotationsAreCopiedAndTargetTranslationsKept) {
  const animkit::Skeleton source = skeletonOf({"Pelvis", "Spine"}, 1.0f, 0.0f);
  const animkit::Skeleton target = skeletonOf({"Pelvis", "Spine", "Extra"}, 3.0f, 0.0f);
  const animkit::SkeletonMapper mapper(source, target);
  // Height 9 appears in neither skeleton, so a copied translation would be noticed.
  animkit::KitVector<animkit::Transform> sourcePose = {bone(9.0f, 0.5f), bone(9.0f, -0.5f)};
  animkit::KitVector<animkit::Transform> targetPose;
  mapper.mapPose(sourcePose, targetPose);
  ASSERT_EQ(targetPose.size(), 3u);
  EXPECT_FLOAT_EQ(targetPose[0].rotation.y, std::sin(0.25f));
  EXPECT_FLOAT_EQ(targetPose[1].rotation.y, std::sin(-0.25f));
  EXPECT_FLOAT_EQ(targetPose[1].translation.y, 3.0f);
  // Extra has no source bone and keeps its unturned reference rotation.
  EXPECT_FLOAT_EQ(targetPose[2].rotation.w, 1.0f);
}

}  // namespace
