// qvl::HavokSkeletonInstance_c: the skeleton instance over our animation
// kit. Every playing track of the graph is one control of a single animated
// skeleton, which blends them by the weights the graph hands out; the pose
// controls (aim, look-at, inverse kinematics) then correct the blended pose,
// from which the model and skinning matrices are built.
#pragma once

#include "engine/animation/PoseMath.h"
#include "engine/animation/SkeletonInstance.h"
#include "platform/animkit/AnimatedSkeleton.h"
#include "platform/animkit/Memory.h"
#include "platform/animkit/Pose.h"
#include "platform/animkit/TwoJointsIk.h"

namespace qvl {

class HavokAnimationTrack_c;

class HavokSkeletonInstance_c : public SkeletonInstance_c {
 public:
  HavokSkeletonInstance_c();
  ~HavokSkeletonInstance_c() override;

  // Keeps the skeleton (holding a reference), makes the animated skeleton
  // and the pose, sets every matrix to the identity and finds the bones of
  // the pose controls. A skeleton that is not loaded binds nothing.
  void BindSkeleton(Skeleton_c* skeleton) override;
  void SetupLegIk() override;
  void SetupSpineBones() override;
  void SetupHeadBone() override;
  void SetupArmIk() override;
  void SetupRifleBones() override;
  void SetupSightAlignment(const Vector4_s& eyeOffset, const Vector4_s& sightOffset) override;
  // Replaces the animated skeleton by a fresh one, keeping what plays, its
  // order and its state.
  bool RebuildPlayback() override;
  void Update(float dt) override;
  // Steps and blends the controls, then runs the pose controls whose
  // weights are above 0.01.
  void ApplyPose(float dt) override;
  void UpdateBoneMatrices() override;
  AnimationTrack_c* AddTrack(Animation_c* clip, float phaseOffset, bool looping,
                             bool extractMotion) override;
  void RetargetTrack(AnimationTrack_c* track, HavokSkeleton_c* source) override;
  // Appends the track's control to the animated skeleton unless it is there
  // already, at the local time with its cycle counts cleared.
  void StartTrackControl(AnimationTrack_c* track, float localTime) override;
  void StopTrackControl(AnimationTrack_c* track) override;

  const ::animkit::AnimatedSkeleton* GetAnimatedSkeleton() const {
    return m_animatedSkeleton.get();
  }
  ::animkit::Pose* GetPose() const { return m_pose.get(); }
  const ::animkit::TwoJointsIkSetup* GetLeftLegIk() const { return m_leftLegIk.get(); }
  const ::animkit::TwoJointsIkSetup* GetRightLegIk() const { return m_rightLegIk.get(); }
  const ::animkit::TwoJointsIkSetup* GetLeftArmIk() const { return m_leftArmIk.get(); }
  const ::animkit::TwoJointsIkSetup* GetRightArmIk() const { return m_rightArmIk.get(); }

  // Turns the bone (its descendants following) so that axis k of the
  // reference bone points along the direction: about the vertical by the
  // weight's share of the heading angle, then towards the direction's
  // pitch.
  static void AimBone(::animkit::Pose& pose, int bone, int reference, int k,
                      const PoseVector_t& direction, float weight);
  // Floor contact of one limb: an end below the floor is lifted onto it,
  // keeping its rotation. A straight limb is left alone.
  static void SolveFloorIk(::animkit::Pose& pose, ::animkit::TwoJointsIkSetup* setup, float weight);
  // The pose controls, each by its own weight member unless given one. The
  // right arm's end target, which ApplyPose first sets to the right hand,
  // is moved by the weapon shift, the sight alignment and the recoil.
  void ApplyBodyAim(::animkit::Pose& pose);
  void ApplyHeadLook(::animkit::Pose& pose);
  void ApplyWeaponShift(::animkit::Pose& pose, float weight);
  void ApplySightAlignment(::animkit::Pose& pose);
  void ApplyRecoil(::animkit::Pose& pose);
  void SolveRightArmIk(::animkit::Pose& pose, float weight);
  void ApplySupportHand(::animkit::Pose& pose);
  void ApplyBodyShift(::animkit::Pose& pose, float weight);
  void ReaimRightLeg(::animkit::Pose& pose, ::animkit::TwoJointsIkSetup* leg, float weight);

 private:
  int FindBone(const char* name) const;
  ::animkit::KitPtr<::animkit::TwoJointsIkSetup> MakeLimb(const char* first, const char* second,
                                                          const char* end, bool enforceRotation);

  ::animkit::KitPtr<::animkit::AnimatedSkeleton> m_animatedSkeleton;
  const ::animkit::Skeleton* m_kitSkeleton = nullptr;
  ::animkit::KitPtr<::animkit::Pose> m_pose;
  ::animkit::KitVector<float> m_floatSlots;
  ::animkit::KitPtr<::animkit::TwoJointsIkSetup> m_leftLegIk;
  ::animkit::KitPtr<::animkit::TwoJointsIkSetup> m_rightLegIk;
  ::animkit::KitPtr<::animkit::TwoJointsIkSetup> m_leftArmIk;
  ::animkit::KitPtr<::animkit::TwoJointsIkSetup> m_rightArmIk;
};

}  // namespace qvl
