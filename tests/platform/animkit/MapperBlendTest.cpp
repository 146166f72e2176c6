/*
 * Plays a clip made for one skeleton on another, through the mapper set on its control. The clip's
 * tracks follow the source bones, and the blend has to carry them to the target bones before they
 * reach the pose. Arm is bone 1 in the source but bone 2 in the target, so using track numbers as
 * target bones would turn the wrong bone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animkit/AnimatedSkeleton.h"

namespace {

animkit::Skeleton named(std::initializer_list<const char*> names, float y) {
  animkit::Skeleton s;
  int i = 0;
  for (const char* name : names) {
    s.bones.push_back({animkit::KitString(name), false});
    s.parents.push_back(static_cast<std::int16_t>(i++ - 1));
    animkit::Transform t;
    t.translation = {0.0f, y, 0.0f};
    s.referencePose.push_back(t);
  }
  return s;
}

TEST(MapperBlendTest, AControlPlaysItsClipThroughTheMapper) {
  const animkit::Skeleton source = named({"Root", "Arm"}, 1.0f);
  const animkit::Skeleton target = named({"Root", "Leg", "Arm"}, 2.0f);
  const animkit::SkeletonMapper mapper(source, target);
  animkit::Clip clip;
  clip.duration = 1.0f;
  clip.frameCount = 1;
  clip.trackCount = 2;
  clip.transforms.resize(2);
  clip.transforms[1].rotation = {0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f)};
  // An offset unlike either skeleton's, so it would show if the clip's translation leaked into the
  // target.
  clip.transforms[1].translation = {5.0f, 5.0f, 5.0f};
  animkit::Control control(&clip, nullptr);
  control.mapper = &mapper;
  animkit::AnimatedSkeleton animated(target);
  animated.addControl(&control);
  animkit::Pose pose(target);
  animkit::KitVector<float> floats;
  animated.sampleAndBlend(pose, floats);
  // The half angle of 0.3 arrives unchanged at the target's Arm.
  EXPECT_NEAR(pose.local()[2].rotation.y, std::sin(0.3f), 1e-6f);
  EXPECT_FLOAT_EQ(pose.local()[2].translation.y, 2.0f);  // the target's own
  EXPECT_FLOAT_EQ(pose.local()[1].rotation.w, 1.0f);     // unpaired: reference
}

}  // namespace
