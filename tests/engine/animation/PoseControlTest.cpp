/*
 * Tests the corrections laid over the sampled pose: floor IK for the legs, aiming of head and
 * spine, and the shifts and arm solving for the weapon. Some tests call one solver directly on the
 * instance's pose; others set the public weights and run ApplyPose to see which solvers it starts.
 * Update is left out, so the weights stay as the test set them. Heights refer to the biped's feet,
 * which rest at 2.5 in the reference pose, the level floor IK lifts them to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KitFixture.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/animation/PoseMath.h"

namespace qvl {
namespace {

class PoseControlTest : public KitTest {
 protected:
  // The skeleton is kept because bone() looks names up in it, so it must be set before the first
  // lookup.
  void SetUp() override {
    KitTest::SetUp();
    m_skeleton = skeleton();
    m_instance.BindSkeleton(m_skeleton);
  }
  animkit::Pose& pose() { return *m_instance.GetPose(); }
  int bone(const char* name) const { return m_skeleton->FindBone(name); }
  // Lowers the pelvis so that the left foot stands at the height.
  void footAt(float height) {
    animkit::Transform pelvis = pose().model(0);
    pelvis.translation.y += height - pose().model(bone("Bip001 L Foot")).translation.y;
    // With Follow the children keep their place relative to the pelvis, so the foot moves by the
    // same amount and lands at the height asked for.
    pose().setModel(0, pelvis, animkit::Pose::Children::Follow);
  }
  // A tolerance of 0 asks for equal values, which the tests use where a solver must not touch the
  // pose.
  void expectNear(const animkit::Vec3& a, const animkit::Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }
  HavokSkeleton_c* m_skeleton = nullptr;
  HavokSkeletonInstance_c m_instance;
};

TEST_F(PoseControlTest, FloorIkLiftsOnlyFeetBelowTheFloor) {
  const int foot = bone("Bip001 L Foot");
  // The getter returns a const setup, but SolveFloorIk takes one it may write to.
  auto* leg = const_cast<animkit::TwoJointsIkSetup*>(m_instance.GetLeftLegIk());
  footAt(3.0f);
  const animkit::Transform above = pose().model(foot);
  // At height 3 the foot is above 2.5, so even full weight must leave it exactly in place.
  HavokSkeletonInstance_c::SolveFloorIk(pose(), leg, 1.0f);
  expectNear(pose().model(foot).translation, above.translation, 0.0f);

  footAt(1.0f);
  const animkit::Quat rotation = pose().model(foot).rotation;
  HavokSkeletonInstance_c::SolveFloorIk(pose(), leg, 1.0f);
  const animkit::Transform lifted = pose().model(foot);
  EXPECT_NEAR(lifted.translation.y, 2.5f, 1e-3f);
  // A quaternion and its negative are the same turn, so the absolute value of the dot product is
  // compared with 1.
  EXPECT_NEAR(std::fabs(lifted.rotation.w * rotation.w + lifted.rotation.x * rotation.x +
                        lifted.rotation.y * rotation.y + lifted.rotation.z * rotation.z),
              1.0f, 1e-4f);

  // A straight leg has no bending plane: it is not solved.
  auto& local = pose().accessLocal();
  local = m_skeleton->GetKitSkeleton()->referencePose;
  // In the reference pose the knee stands 0.5 forward. Without that offset thigh, calf and foot
  // are in one line.
  local[bone("Bip001 L Calf")].translation = {0, -5, 0};
  local[foot].translation = {0, -5, 0};
  footAt(1.0f);
  HavokSkeletonInstance_c::SolveFloorIk(pose(), leg, 1.0f);
  EXPECT_NEAR(pose().model(foot).translation.y, 1.0f, 1e-4f);
}

TEST_F(PoseControlTest, AimBoneTurnsByItsWeight) {
  const int head = bone("Bip001 Head");
  const animkit::Transform start = pose().model(head);
  const PoseVector_t direction = normalise(PoseVector_t{1.0f, 0.5f, 1.0f});
  // Weight 0 must leave the axis where it was; the same call at weight 1 brings axis 2 fully onto
  // the direction.
  HavokSkeletonInstance_c::AimBone(pose(), head, head, 2, direction, 0.0f);
  expectNear(axisOf(pose().model(head).rotation, 2), axisOf(start.rotation, 2), 1e-6f);
  HavokSkeletonInstance_c::AimBone(pose(), head, head, 2, direction, 1.0f);
  expectNear(axisOf(pose().model(head).rotation, 2), direction);
  // Aiming turns the bone about its own origin, so the position stays.
  expectNear(pose().model(head).translation, start.translation, 1e-5f);

  // Straight up: no yaw, the pitch alone brings the axis up.
  HavokSkeletonInstance_c::AimBone(pose(), head, head, 2, {0, 1, 0}, 1.0f);
  expectNear(axisOf(pose().model(head).rotation, 2), {0, 1, 0});
}

TEST_F(PoseControlTest, TheBodyAimTurnsThreeTenthsPerSpineStep) {
  const int spine = bone("Bip001 Spine1");
  m_instance.m_aimDirection = {1.0f, 0.0f, 0.0f};  // a quarter turn from the facing
  m_instance.m_bodyAimEnabled = true;
  m_instance.m_bodyAimWeight = 1.0f;
  // An empty spec is a one-second clip holding the reference pose, so the turn measured below
  // comes from the aim alone.
  AnimationTrack_c* still = m_instance.AddTrack(clip("still", {}), 0.0f, true, false);
  m_instance.SetRoot(still);
  m_instance.m_bodyAimWeight = 1.0f;
  m_instance.ApplyPose(0.0f);
  // Spine1 is the first step: 0.3 of the quarter turn about the vertical.
  const PoseVector_t facing = axisOf(pose().model(spine).rotation, 2);
  // The angle is taken from +z towards +x, which makes the aim along +x a quarter turn; 0.3 of it
  // is about 0.471 radians, or 27 degrees.
  EXPECT_NEAR(std::atan2(facing.x, facing.z), 0.3f * 1.5707964f, 1e-4f);
}

TEST_F(PoseControlTest, ALookStraightAheadLeavesTheHeadUnturned) {
  const int head = bone("Bip001 Head");
  const animkit::Transform start = pose().model(head);
  // The target is 10 units in front of the head at its own height, so full look weight asks for
  // the facing it already has.
  m_instance.m_lookTarget = {start.translation.x, start.translation.y, start.translation.z + 10.0f};
  m_instance.m_headLookWeight = 1.0f;
  AnimationTrack_c* still = m_instance.AddTrack(clip("still", {}), 0.0f, true, false);
  m_instance.SetRoot(still);
  m_instance.ApplyPose(0.0f);
  expectNear(axisOf(pose().model(head).rotation, 2), {0, 0, 1}, 1e-5f);
}

TEST_F(PoseControlTest, LegFloorIkRunsUnderTheBodyShiftAlone) {
  const int foot = bone("Bip001 L Foot");
  AnimationTrack_c* sink = m_instance.AddTrack(clip("sink", {1.0f, {}, -2.0f}), 0.0f, true, false);
  m_instance.SetRoot(sink);
  sink->SetLocalTime(0.5f);  // the pelvis one unit down: the feet at 1.5
  m_instance.ApplyPose(0.0f);
  // The foot is below 2.5 here and still not lifted, since the shift weight is 0.
  EXPECT_NEAR(pose().model(foot).translation.y, 1.5f, 1e-4f);
  // The shift takes the pelvis 0.9 further down and the left foot with it
  // to 0.6; floor IK at the shift's weight lifts it part of the way back.
  m_instance.m_bodyShiftWeight = 0.5f;
  // The rifle is 9 units to the side, so weight 0.5 shifts by 4.5 and lowers the pelvis by a fifth
  // of that, 0.9.
  m_instance.ApplyPose(0.0f);
  EXPECT_GT(pose().model(foot).translation.y, 1.0f);
  EXPECT_LT(pose().model(foot).translation.y, 2.5f);
  // The right leg gets its own solving and is back at floor height at this weight, unlike the
  // left.
  EXPECT_GE(pose().model(bone("Bip001 R Foot")).translation.y, 2.5f - 1e-3f);
}

}  // namespace
}  // namespace qvl

namespace qvl {
namespace {

// Adds access to the right arm's target and to single bones, so that the weapon steps can be
// called one at a time with chosen positions.
class ArmControlTest : public PoseControlTest {
 protected:
  // Returns the instance's own setup, not a copy: tests write a target into it and read back what
  // the step made of it.
  animkit::TwoJointsIkSetup& rightArm() {
    return *const_cast<animkit::TwoJointsIkSetup*>(m_instance.GetRightArmIk());
  }
  void place(int b, const animkit::Vec3& at) {
    animkit::Transform t = pose().model(b);
    t.translation = at;
    // KeepModel leaves the children where they are in model space, unlike footAt, so bones can be
    // placed one after another without disturbing each other.
    pose().setModel(b, t, animkit::Pose::Children::KeepModel);
  }
};

TEST_F(ArmControlTest, SightAlignmentMovesTheTargetByTheEyesOffset) {
  m_instance.SetupSightAlignment({}, {});
  const animkit::Vec3 eye = pose().model(bone("Bip001 Head")).translation;
  rightArm().endTargetPosition = eye;
  m_instance.m_sightAlignWeight = 1.0f;
  m_instance.ApplySightAlignment(pose());
  // With the target at the eye there is no offset to correct, so nothing may change even at full
  // weight.
  expectNear(rightArm().endTargetPosition, eye, 0.0f);
  rightArm().endTargetPosition = {eye.x + 4.0f, eye.y, eye.z};
  m_instance.m_sightAlignWeight = 0.5f;
  m_instance.ApplySightAlignment(pose());
  // The target was 4 to the side of the eye; at weight 0.5 half of that is taken away, leaving 2.
  expectNear(rightArm().endTargetPosition, {eye.x + 2.0f, eye.y, eye.z});
}

TEST_F(ArmControlTest, TheRightArmIsSolvedOnlyForKickSightOrShift) {
  AnimationTrack_c* still = m_instance.AddTrack(clip("still", {}), 0.0f, true, false);
  m_instance.SetRoot(still);
  const int forearm = bone("Bip001 R Forearm");
  m_instance.ApplyPose(0.0f);
  const animkit::Vec3 elbow = pose().model(forearm).translation;
  m_instance.m_recoilWeight = 1.0f;
  m_instance.ApplyPose(0.0f);
  // A recoil weight without a kick must not start the arm solver, so the elbow stays exactly in
  // place.
  expectNear(pose().model(forearm).translation, elbow, 0.0f);
  m_instance.m_recoilKick = 2.0f;
  m_instance.ApplyPose(0.0f);
  // The elbow is a joint inside the chain, so its moving shows that the arm was solved.
  EXPECT_GT(length(pose().model(forearm).translation - elbow), 0.01f);
}

TEST_F(ArmControlTest, TheWeaponShiftStopsAtTheShouldersCircle) {
  m_instance.m_aimDirection = {0.0f, 0.0f, 1.0f};  // s, the side, is -x
  const struct {
    float shoulderZ, shift;
  } cases[] = {{8.0f, 5.0f}, {3.0f, 10.0f - std::sqrt(40.0f)}};
  // The full shift is 10 * 0.5 = 5. With the shoulder at z 3 the weapon stops at x = sqrt(40),
  // where its level distance is sqrt(40 + 9) = 7. At z 8 its path along x stays further away than
  // 7, so nothing stops it.
  for (const auto& c : cases) {
    place(bone("Rifle_bone"), {10.0f, 20.0f, 0.0f});
    place(bone("Bip001 L UpperArm"), {0.0f, 25.0f, c.shoulderZ});
    // Starting from zero, the target afterwards equals the displacement itself.
    rightArm().endTargetPosition = {};
    m_instance.ApplyWeaponShift(pose(), 0.5f);
    expectNear(rightArm().endTargetPosition, {-c.shift, 0.0f, 0.0f});
  }
}

TEST_F(ArmControlTest, TheBodyShiftBlendsInOverItsFirstTwoFifths) {
  m_instance.m_aimDirection = {0.0f, 0.0f, 1.0f};
  const int pelvis = bone("Bip001 Pelvis");
  const struct { float weight, blend; } cases[] = {{0.2f, 0.5f}, {0.4f, 1.0f}, {0.8f, 1.0f}};
  for (const auto& c : cases) {
    // Each shift changes the pose, so every case starts again from the reference one.
    pose().accessLocal() = m_skeleton->GetKitSkeleton()->referencePose;
    const float weaponX = pose().model(bone("Rifle_bone")).translation.x;
    const animkit::Vec3 before = pose().model(pelvis).translation;
    m_instance.ApplyBodyShift(pose(), c.weight);
    // With the rifle 9 to the side, weight 0.2 gives m = 1.8. At blend 0.5 the pelvis moves 0.9
    // sideways and 0.18 down.
    const float m = std::fabs(weaponX) * c.weight;
    expectNear(pose().model(pelvis).translation,
               {before.x - m * c.blend, before.y - 0.2f * m * c.blend, before.z});
  }
}

TEST_F(ArmControlTest, TheRightLegReaimsHalfwayAtAQuarter) {
  footAt(1.5f);
  auto* leg = const_cast<animkit::TwoJointsIkSetup*>(m_instance.GetRightLegIk());
  const animkit::Vec3 foot = pose().model(leg->endBone).translation;
  m_instance.ReaimRightLeg(pose(), leg, 0.25f);
  // From 1.5 the foot goes halfway to 2.5 and ends at 2.
  EXPECT_NEAR(pose().model(leg->endBone).translation.y, (foot.y + 2.5f) / 2, 1e-4f);
  const animkit::Quat knee = pose().model(leg->secondJoint).rotation;
  const animkit::Quat end = pose().model(leg->endBone).rotation;
  // The foot ends with the same model rotation as the lower leg, apart from the sign of the
  // quaternion.
  EXPECT_NEAR(std::fabs(knee.x * end.x + knee.y * end.y + knee.z * end.z + knee.w * end.w), 1.0f,
              1e-5f);
}

}  // namespace
}  // namespace qvl
