/*
 * Checks what can be read out of a clip: sampled poses and floats, root motion between two times,
 * and annotations in a time range. Most cases share one small walking clip whose frames lie at 0,
 * 0.5 and 1 second, so expected values are simple fractions. The last test cuts a clip down to
 * named skeleton partitions, which changes the clip and its binding together, and then repeats the
 * call to show that it has no further effect.
 */
#include "platform/animkit/Clip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animkit/Partitioning.h"

namespace {

animkit::Transform at(float x, float y, float z) {
  animkit::Transform t;
  t.translation = {x, y, z};
  return t;
}

animkit::Transform turnedY(float radians, float x, float z) {
  animkit::Transform t = at(x, 0, z);
  // A quaternion holds the sine and cosine of half the angle.
  t.rotation = {0.0f, std::sin(radians / 2), 0.0f, std::cos(radians / 2)};
  return t;
}

// One track moving 0 -> 4 along x over three frames, and a root that walks
// 3 units along z per cycle.
animkit::Clip walkingClip() {
  animkit::Clip clip;
  clip.duration = 1.0f;
  clip.frameCount = 3;
  clip.trackCount = 1;
  clip.floatTrackCount = 1;
  clip.transforms = {at(0, 0, 0), at(2, 0, 0), at(4, 0, 0)};
  clip.floats = {0.0f, 1.0f, 0.0f};
  clip.rootMotion = {at(0, 0, 0), at(0, 0, 1.5f), at(0, 0, 3)};
  return clip;
}

TEST(ClipTest, SamplingInterpolatesAndClamps) {
  const animkit::Clip clip = walkingClip();
  animkit::KitVector<animkit::Transform> pose;
  animkit::KitVector<float> floats;
  // Time 0.25 lies halfway between the frames at 0 and 0.5, so x = (0 + 2) / 2 = 1 and the float
  // is 0.5. Times before the start or past the end hold the first or last frame instead of
  // wrapping.
  const struct {
    float time, x, f;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 1.0f, 0.5f}, {0.75f, 3.0f, 0.5f},
               {1.0f, 4.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {7.0f, 4.0f, 0.0f}};
  for (const auto& c : cases) {
    clip.sample(c.time, pose, &floats);
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_FLOAT_EQ(pose[0].translation.x, c.x) << c.time;
    EXPECT_FLOAT_EQ(floats[0], c.f) << c.time;
  }
}

TEST(ClipTest, ATimeThatIsNoNumberOrAnEndlessClipSamplesAFrame) {
  animkit::Clip clip = walkingClip();
  animkit::KitVector<animkit::Transform> pose;
  // NaN fails every ordered comparison, so a plain clamp may let it through to the frame index;
  // the sampler must settle on frame 0.
  clip.sample(std::nanf(""), pose, nullptr);
  EXPECT_FLOAT_EQ(pose[0].translation.x, 0.0f);
  clip.duration = INFINITY;
  // Infinity over infinity is NaN, and 0.5 over infinity is 0: both have to end at the first
  // frame.
  clip.sample(INFINITY, pose, nullptr);
  EXPECT_FLOAT_EQ(pose[0].translation.x, 0.0f);
  clip.sample(0.5f, pose, nullptr);
  EXPECT_FLOAT_EQ(pose[0].translation.x, 0.0f);
}

TEST(ClipTest, RotationsBlendAlongTheShorterArc) {
  animkit::Clip clip;
  clip.duration = 1.0f;
  clip.frameCount = 2;
  clip.trackCount = 1;
  animkit::Transform negated;
  negated.rotation = {0.0f, 0.0f, 0.0f, -1.0f};  // the identity, other hemisphere
  clip.transforms = {animkit::Transform{}, negated};
  animkit::KitVector<animkit::Transform> pose;
  // Halfway, a plain component average of w = 1 and w = -1 would be the zero quaternion.
  clip.sample(0.5f, pose, nullptr);
  EXPECT_FLOAT_EQ(std::fabs(pose[0].rotation.w), 1.0f);
}

TEST(ClipTest, ExtractedMotionCountsCyclesAndCrops) {
  const animkit::Clip clip = walkingClip();
  // A cycle adds the root's travel over the cropped range. From 0.75 to 0.25 with one cycle gives
  // (3 - 2.25) + 0.75 = 1.5; two cycles from 0.5 back to 0.5 give 2 x 3 = 6. With 0.5 cropped from
  // the end, one cycle is worth only 1.5.
  const struct {
    float from, to;
    int cycles;
    float cropStart, cropEnd, z;
  } cases[] = {
      {0.0f, 0.5f, 0, 0, 0, 1.5f}, {0.5f, 1.0f, 0, 0, 0, 1.5f}, {0.5f, 0.5f, 2, 0, 0, 6.0f},
      {0.75f, 0.25f, 1, 0, 0, 1.5f}, {0.0f, 1.0f, 0, 0.5f, 0, 1.5f}, {0.0f, 0.0f, 1, 0, 0.5f, 1.5f},
  };
  for (const auto& c : cases) {
    const animkit::Transform d = clip.extractedMotion(c.from, c.to, c.cycles, c.cropStart, c.cropEnd);
    EXPECT_NEAR(d.translation.z, c.z, 1e-5f) << c.from << " " << c.to << " " << c.cycles;
    EXPECT_NEAR(d.translation.x, 0.0f, 1e-5f);
  }
}

TEST(ClipTest, ExtractedMotionIsInTheRootFrameAtTheStart) {
  animkit::Clip clip;
  clip.duration = 1.0f;
  clip.frameCount = 2;
  // Turned a quarter to the right at the start, one unit further along
  // world x at the end: in the start frame that is straight ahead or back.
  clip.rootMotion = {turnedY(1.5707964f, 0, 0), turnedY(1.5707964f, 1, 0)};
  // The motion is the end relative to the start, so the world x step is turned back by the quarter
  // turn and lands on z. Both frames share one rotation, which leaves the identity as the turn.
  const animkit::Transform d = clip.extractedMotion(0.0f, 1.0f, 0, 0, 0);
  EXPECT_NEAR(std::fabs(d.translation.z), 1.0f, 1e-5f);
  EXPECT_NEAR(d.translation.x, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(d.rotation.w), 1.0f, 1e-5f);
}

TEST(ClipTest, AnnotationsBetweenTimesAreLimited) {
  animkit::Clip clip = walkingClip();
  // The annotations sit 0.025 apart, from 0 to 0.975.
  for (int i = 0; i < 40; ++i) clip.annotations.push_back({0, i / 40.0f, animkit::KitString("a")});
  const animkit::Annotation* found[animkit::kMaxAnnotations];
  EXPECT_EQ(clip.annotationsBetween(0.0f, 1.0f, found, animkit::kMaxAnnotations), 32);
  // Both ends are included: 0.5, 0.525 and 0.55 match.
  EXPECT_EQ(clip.annotationsBetween(0.5f, 0.55f, found, animkit::kMaxAnnotations), 3);
}

TEST(ClipTest, PartitioningKeepsTheNamedRanges) {
  animkit::Skeleton skeleton;
  skeleton.partitions.push_back({animkit::KitString(" Low"), 0, 2});
  skeleton.partitions.push_back({animkit::KitString(" High"), 2, 3});
  animkit::Clip clip;
  clip.duration = 1.0f;
  clip.frameCount = 2;
  clip.trackCount = 4;  // the " High" range reaches past the tracks
  // Frames follow each other with four tracks apiece, so x = frame x 4 + track. Keeping tracks 2
  // and 3 leaves 2, 3, 6, 7.
  for (int i = 0; i < 8; ++i) clip.transforms.push_back(at(static_cast<float>(i), 0, 0));
  animkit::Binding binding;
  binding.trackToBone = {0, 1, 2, 3};
  const char* names[] = {" High", " Missing"};
  animkit::partitionClip(clip, binding, skeleton, names, 2);
  EXPECT_EQ(clip.trackCount, 2u);
  ASSERT_EQ(clip.transforms.size(), 4u);
  EXPECT_FLOAT_EQ(clip.transforms[0].translation.x, 2.0f);
  EXPECT_FLOAT_EQ(clip.transforms[3].translation.x, 7.0f);
  ASSERT_EQ(binding.partitionIndices.size(), 2u);
  EXPECT_EQ(binding.partitionIndices[0], 1);
  // An unknown name keeps its place in the list as -1, so the indices still line up with the names
  // passed in.
  EXPECT_EQ(binding.partitionIndices[1], -1);
  EXPECT_TRUE(binding.trackToBone.empty());

  // Its tracks no longer follow the bones: a second partitioning, as a
  // clip loaded again from the resource cache gets, leaves it as it is.
  const char* low[] = {" Low"};
  animkit::partitionClip(clip, binding, skeleton, low, 1);
  EXPECT_EQ(clip.trackCount, 2u);
  EXPECT_FLOAT_EQ(clip.transforms[0].translation.x, 2.0f);
  EXPECT_FLOAT_EQ(clip.transforms[3].translation.x, 7.0f);
  EXPECT_EQ(binding.partitionIndices[0], 1);
}

}  // namespace
