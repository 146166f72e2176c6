/*
 * Checks a solver that bends a hip and knee so that the foot reaches a target in model space. Each
 * test takes a fresh pose of the same three-bone leg, fills in a setup, solves, and measures the
 * result from model positions. The knee is judged by its inner angle, which is pi for a straight
 * leg and smaller as it folds. The cases cover reach, hinge limits, partial gains, the end
 * rotation and an invalid bone index.
 */
#include "platform/animkit/TwoJointsIk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A leg hanging down from (0, 10, 0): hip, knee 4 below, foot 4 below that,
// bent slightly forward at the knee; the knee's hinge is the x axis.
animkit::Skeleton leg() {
  animkit::Skeleton s;
  // Offsets are local to the parent, so the foot rests at (0, 2, 0). Both limbs are sqrt(16 +
  // 0.04), about 4.005 long, which gives a full reach of about 8.01.
  const float down[3][3] = {{0, 10, 0}, {0, -4, 0.2f}, {0, -4, -0.2f}};
  for (int i = 0; i < 3; ++i) {
    s.bones.push_back({animkit::KitString("B"), false});
    s.parents.push_back(static_cast<std::int16_t>(i - 1));
    animkit::Transform t;
    t.translation = {down[i][0], down[i][1], down[i][2]};
    s.referencePose.push_back(t);
  }
  return s;
}

animkit::TwoJointsIkSetup legSetup(float x, float y, float z) {
  animkit::TwoJointsIkSetup setup;
  setup.firstJoint = 0;
  setup.secondJoint = 1;
  setup.endBone = 2;
  setup.hingeAxis = {1, 0, 0};
  setup.endTargetPosition = {x, y, z};
  return setup;
}

float distance(const animkit::Vec3& a, const animkit::Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The angle at the knee between the directions to hip and foot, from their dot product over the
// two limb lengths. The pose is not const because model transforms are worked out on demand.
float innerAngle(animkit::Pose& pose) {
  const animkit::Vec3 a = pose.model(0).translation, b = pose.model(1).translation,
                      c = pose.model(2).translation;
  const animkit::Vec3 ba{a.x - b.x, a.y - b.y, a.z - b.z}, bc{c.x - b.x, c.y - b.y, c.z - b.z};
  return std::acos((ba.x * bc.x + ba.y * bc.y + ba.z * bc.z) / (distance(a, b) * distance(c, b)));
}

TEST(TwoJointsIkTest, AReachableTargetIsReachedAndLimbLengthsKept) {
  const animkit::Skeleton skeleton = leg();
  const struct {
    float x, y, z;
  } targets[] = {{0, 5, 2}, {0, 4, -1}, {1, 6, 1}, {0, 9, 0.5f}};
  // The targets lie between about 1.1 and 6.1 from the hip, within the reach of 8.01.
  for (const auto& t : targets) {
    animkit::Pose pose(skeleton);
    ASSERT_TRUE(animkit::solveTwoJoints(legSetup(t.x, t.y, t.z), pose));
    EXPECT_LT(distance(pose.model(2).translation, {t.x, t.y, t.z}), 1e-3f) << t.x << t.y << t.z;
    EXPECT_NEAR(distance(pose.model(0).translation, pose.model(1).translation), std::sqrt(16.04f), 1e-4f);
    EXPECT_NEAR(distance(pose.model(1).translation, pose.model(2).translation), std::sqrt(16.04f), 1e-4f);
    EXPECT_FLOAT_EQ(pose.model(0).translation.y, 10.0f);
  }
}

TEST(TwoJointsIkTest, AnUnreachableTargetStretchesTowardsIt) {
  const animkit::Skeleton skeleton = leg();
  animkit::Pose pose(skeleton);
  // The target is 30 below the hip, far out of reach. The call still succeeds, with the leg
  // straight and the foot at about 10 - 8.01 = 1.99.
  ASSERT_TRUE(animkit::solveTwoJoints(legSetup(0, -20, 0), pose));
  EXPECT_NEAR(pose.model(2).translation.x, 0.0f, 1e-4f);
  EXPECT_NEAR(pose.model(2).translation.z, 0.0f, 1e-3f);
  EXPECT_NEAR(pose.model(2).translation.y, 10.0f - 2.0f * std::sqrt(16.04f), 1e-3f);
}

TEST(TwoJointsIkTest, HingeLimitsBoundTheKnee) {
  const float limit = 2.5f;  // the knee opens to at most this inner angle
  const animkit::Skeleton skeleton = leg();
  animkit::Pose pose(skeleton);
  animkit::TwoJointsIkSetup setup = legSetup(0, -20, 0);
  // Limits are given as cosines, and a larger angle has a smaller cosine. The unreachable target
  // would open the knee to pi, so the limit of 2.5 decides the result.
  setup.cosMaxHingeAngle = std::cos(limit);
  ASSERT_TRUE(animkit::solveTwoJoints(setup, pose));
  EXPECT_NEAR(innerAngle(pose), limit, 1e-3f);

  animkit::Pose folded(skeleton);
  // The fresh setup drops the earlier opening limit. This target is about 0.51 from the hip, which
  // would fold the knee to about 0.13 radians if nothing held it at 1.
  setup = legSetup(0, 9.5f, 0.1f);
  setup.cosMinHingeAngle = std::cos(1.0f);  // and closes to at least this
  ASSERT_TRUE(animkit::solveTwoJoints(setup, folded));
  EXPECT_NEAR(innerAngle(folded), 1.0f, 1e-3f);
}

TEST(TwoJointsIkTest, GainsScaleTheCorrections) {
  const animkit::Skeleton skeleton = leg();
  animkit::Pose untouched(skeleton);
  const float before = innerAngle(untouched);
  animkit::TwoJointsIkSetup setup = legSetup(0, 5, 2);
  setup.firstJointGain = setup.secondJointGain = setup.endJointGain = 0.0f;
  setup.enforceEndRotation = true;
  // A half turn about y, which the zero end gain must keep from showing.
  setup.endTargetRotation = {0, 1, 0, 0};
  animkit::Pose pose(skeleton);
  ASSERT_TRUE(animkit::solveTwoJoints(setup, pose));
  for (int bone = 0; bone < 3; ++bone) {
    EXPECT_NEAR(distance(pose.model(bone).translation, untouched.model(bone).translation), 0.0f, 1e-5f);
  }
  EXPECT_NEAR(pose.model(2).rotation.w, 1.0f, 1e-6f);

  animkit::Pose half(skeleton);
  // Only the knee is corrected now, and by half: from about 3.04 towards 1.47, ending near 2.26.
  setup.secondJointGain = 0.5f;
  animkit::Pose full(skeleton);
  animkit::TwoJointsIkSetup fullSetup = legSetup(0, 5, 2);
  ASSERT_TRUE(animkit::solveTwoJoints(setup, half));
  ASSERT_TRUE(animkit::solveTwoJoints(fullSetup, full));
  EXPECT_NEAR(innerAngle(half), (before + innerAngle(full)) / 2.0f, 1e-3f);
}

TEST(TwoJointsIkTest, TheEndRotationAndBadSetupsAreHonoured) {
  const animkit::Skeleton skeleton = leg();
  animkit::Pose pose(skeleton);
  animkit::TwoJointsIkSetup setup = legSetup(0, 5, 2);
  setup.enforceEndRotation = true;
  // The half angle of 0.4 stands for a turn of 0.8 radians.
  setup.endTargetRotation = {0.0f, std::sin(0.4f), 0.0f, std::cos(0.4f)};
  ASSERT_TRUE(animkit::solveTwoJoints(setup, pose));
  EXPECT_NEAR(pose.model(2).rotation.y, std::sin(0.4f), 1e-5f);

  // The bones are 0 to 2, so index 3 must be refused rather than read.
  setup.endBone = 3;
  animkit::Pose other(skeleton);
  EXPECT_FALSE(animkit::solveTwoJoints(setup, other));
}

}  // namespace
