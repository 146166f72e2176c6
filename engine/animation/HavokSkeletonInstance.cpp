/*
 * Plays animation tracks on one skeleton and turns the result into model and skinning matrices.
 * BindSkeleton comes first, since it creates the animated skeleton and the pose and looks up the
 * bones that the corrections use. AddTrack gives a track its control, but the control joins the
 * animated skeleton only in StartTrackControl. Each Update lets the base class advance the graph
 * and then has ApplyPose sample and correct the shared pose; UpdateBoneMatrices is a separate call
 * that reads that pose. RebuildPlayback saves the playing state, swaps the animated skeleton and
 * restores the state into the new one.
 */
#include "engine/animation/HavokSkeletonInstance.h"

#include <algorithm>
#include <cstring>

#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokAnimationTrack.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"

namespace qvl {

namespace {

// One matrix row of four floats in a vector register.
typedef float MatrixRow_t __attribute__((vector_size(16)));

inline MatrixRow_t splatRow(float value) { return MatrixRow_t{value, value, value, value}; }

// Copying bytes asks no 16-byte alignment of the destination, which a plain vector store would.
inline void storeRow(float (&to)[4], MatrixRow_t row) { std::memcpy(to, &row, sizeof row); }

// Compares by address, so two controls for the same clip count as different.
bool hasControl(const ::animkit::AnimatedSkeleton& skeleton, const ::animkit::Control* control) {
  for (int i = 0; i < skeleton.controlCount(); ++i) {
    if (skeleton.control(i) == control) return true;
  }
  return false;
}

}  // namespace

HavokSkeletonInstance_c::HavokSkeletonInstance_c() = default;

HavokSkeletonInstance_c::~HavokSkeletonInstance_c() {
  // The graph goes first and the skeleton reference last: the animated skeleton and the pose were
  // built on the kit skeleton, which m_kitSkeleton only borrows from m_skeleton.
  ClearGraph();
  m_animatedSkeleton.reset();
  m_pose.reset();
  m_leftLegIk.reset();
  m_rightLegIk.reset();
  m_leftArmIk.reset();
  m_rightArmIk.reset();
  m_kitSkeleton = nullptr;
  if (m_skeleton) m_skeleton->Release();
}

int HavokSkeletonInstance_c::FindBone(const char* name) const {
  return m_skeleton ? m_skeleton->FindBone(name) : -1;
}

void HavokSkeletonInstance_c::BindSkeleton(Skeleton_c* skeleton) {
  auto* kitSkeleton = static_cast<HavokSkeleton_c*>(skeleton);
  if (!kitSkeleton || !kitSkeleton->GetKitSkeleton()) return;
  // Taking the new reference before dropping the old one matters when the same skeleton is bound
  // again: a count of 1 goes to 2 and back to 1 instead of reaching 0.
  kitSkeleton->AddRef();
  if (m_skeleton) m_skeleton->Release();
  m_skeleton = kitSkeleton;
  m_kitSkeleton = kitSkeleton->GetKitSkeleton();
  m_animatedSkeleton = ::animkit::makeKit<::animkit::AnimatedSkeleton>(*m_kitSkeleton);
  m_pose = ::animkit::makeKit<::animkit::Pose>(*m_kitSkeleton);
  m_floatSlots.assign(m_kitSkeleton->floatSlots.size(), 0.0f);
  const int bones = m_kitSkeleton->boneCount();
  m_modelMatrices.SetCount(bones);
  m_skinMatrices.SetCount(bones);
  for (int bone = 0; bone < bones; ++bone) {
    m_modelMatrices[bone] = Matrix44_s{};
    m_skinMatrices[bone] = Matrix44_s{};
  }
  // These look bones up through m_skeleton, so they run after it is set. SetupSightAlignment is
  // not among them because it needs offsets from the caller.
  SetupLegIk();
  SetupArmIk();
  SetupHeadBone();
  SetupSpineBones();
  SetupRifleBones();
}

::animkit::KitPtr<::animkit::TwoJointsIkSetup> HavokSkeletonInstance_c::MakeLimb(
    const char* first, const char* second, const char* end, bool enforceRotation) {
  auto setup = ::animkit::makeKit<::animkit::TwoJointsIkSetup>();
  setup->firstJoint = FindBone(first);
  setup->secondJoint = FindBone(second);
  setup->endBone = FindBone(end);
  // Cosines from -1 to 1 span every hinge angle from 0 to 180 degrees, so the joint is not
  // limited. The gains start at zero; ApplyPose passes a weight with each solve.
  setup->cosMaxHingeAngle = -1.0f;
  setup->cosMinHingeAngle = 1.0f;
  setup->firstJointGain = setup->secondJointGain = setup->endJointGain = 0.0f;
  setup->enforceEndPosition = true;
  setup->enforceEndRotation = enforceRotation;
  return setup;
}

void HavokSkeletonInstance_c::SetupLegIk() {
  m_leftLegIk = MakeLimb("Bip001 L Thigh", "Bip001 L Calf", "Bip001 L Foot", true);
  m_rightLegIk = MakeLimb("Bip001 R Thigh", "Bip001 R Calf", "Bip001 R Foot", true);
}

void HavokSkeletonInstance_c::SetupArmIk() {
  // Only the left arm leaves the rotation of its end free; the right hand has to reach its target
  // rotation as well.
  m_leftArmIk = MakeLimb("Bip001 L UpperArm", "Bip001 L Forearm", "Bip001 L Hand", false);
  m_rightArmIk = MakeLimb("Bip001 R UpperArm", "Bip001 R Forearm", "Bip001 R Hand", true);
}

// Besides the spine this finds the neck, pelvis, arm and weapon bones, so it is needed even where
// the spine itself is not corrected.
void HavokSkeletonInstance_c::SetupSpineBones() {
  m_spine1Bone = FindBone("Bip001 Spine1");
  m_spine2Bone = FindBone("Bip001 Spine2");
  m_spine3Bone = FindBone("Bip001 Spine3");
  m_neckBone = FindBone("Bip001 Neck");
  m_rightForearmBone = FindBone("Bip001 R Forearm");
  m_rightHandBone = FindBone("Bip001 R Hand");
  m_weaponBone = FindBone("Rifle_bone");
  m_pelvisBone = FindBone("Bip001 Pelvis");
  m_leftUpperArmBone = FindBone("Bip001 L UpperArm");
}

void HavokSkeletonInstance_c::SetupHeadBone() {
  m_headBone = FindBone("Bip001 Head");
}

void HavokSkeletonInstance_c::SetupRifleBones() {
  m_supportWeaponBone = FindBone("Rifle_bone");
  m_supportHandBone = FindBone("Bip001 R Hand");
}

void HavokSkeletonInstance_c::SetupSightAlignment(const Vector4_s& eyeOffset,
                                                  const Vector4_s& sightOffset) {
  // Needs a bound skeleton, as FindBone gives -1 without one. The w of both offsets is dropped.
  m_sightHeadBone = FindBone("Bip001 Head");
  m_sightWeaponBone = FindBone("Rifle_bone");
  m_eyeOffset = {eyeOffset.x, eyeOffset.y, eyeOffset.z};
  m_sightOffset = {sightOffset.x, sightOffset.y, sightOffset.z};
}

AnimationTrack_c* HavokSkeletonInstance_c::AddTrack(Animation_c* clip, float phaseOffset,
                                                    bool looping, bool extractMotion) {
  // The node count before the append is the index the new track will take; RebuildPlayback later
  // finds tracks again through their ids.
  auto* track = new HavokAnimationTrack_c(GetNodeCount());
  auto* kitClip = static_cast<HavokAnimation_c*>(clip);
  // A null clip still yields a control, with neither animation nor binding.
  auto control = ::animkit::makeKit<::animkit::Control>(
      kitClip ? kitClip->GetKitAnimation() : nullptr, kitClip ? kitClip->GetKitBinding() : nullptr);
  control->cycleLimit = looping ? -1 : 1;
  control->cropStart = 0.0f;
  control->cropEnd = 0.0f;
  track->Init(this, clip, looping, phaseOffset, extractMotion);
  track->SetControl(std::move(control));
  AppendNode(track);
  return track;
}

void HavokSkeletonInstance_c::RetargetTrack(AnimationTrack_c* track, HavokSkeleton_c* source) {
  if (!track || !source || !source->GetKitSkeleton() || !m_kitSkeleton) return;
  // The mapper leads from the source skeleton to the bound one, so a clip made for the source can
  // drive this instance.
  auto mapper =
      ::animkit::makeKit<::animkit::SkeletonMapper>(*source->GetKitSkeleton(), *m_kitSkeleton);
  static_cast<HavokAnimationTrack_c*>(track)->SetMapper(std::move(mapper), source);
}

void HavokSkeletonInstance_c::StartTrackControl(AnimationTrack_c* track, float localTime) {
  ::animkit::Control* control = static_cast<HavokAnimationTrack_c*>(track)->GetControl();
  if (!m_animatedSkeleton || !control) return;
  // A control that is already there keeps its place in the order and is merely rewound.
  if (!hasControl(*m_animatedSkeleton, control)) m_animatedSkeleton->addControl(control);
  control->localTime = localTime;
  control->overflowCount = 0;
  control->underflowCount = 0;
}

void HavokSkeletonInstance_c::StopTrackControl(AnimationTrack_c* track) {
  ::animkit::Control* control = static_cast<HavokAnimationTrack_c*>(track)->GetControl();
  if (m_animatedSkeleton && control) m_animatedSkeleton->removeControl(control);
}

void HavokSkeletonInstance_c::Update(float dt) {
  // Without a root node the pose stays as it was last left.
  if (!m_root) return;
  SkeletonInstance_c::Update(dt);
  ApplyPose(dt);
}

void HavokSkeletonInstance_c::ApplyPose(float dt) {
  if (!m_animatedSkeleton) return;
  // The order below matters: each correction works on the pose the earlier ones left behind.
  m_animatedSkeleton->step(dt);
  m_animatedSkeleton->sampleAndBlend(*m_pose, m_floatSlots);
  ::animkit::Pose& pose = *m_pose;
  constexpr float kOn = 0.01f;
  if (m_bodyAimWeight > kOn) ApplyBodyAim(pose);
  if (m_headLookWeight > kOn) ApplyHeadLook(pose);
  // Taken after aim and head look, so the target starts at the hand's present place, and the
  // shift, sight and recoil steps move it from there.
  if (m_rightArmIk && m_rightArmIk->endBone >= 0) {
    const ::animkit::Transform& hand = pose.model(m_rightArmIk->endBone);
    m_rightArmIk->endTargetPosition = hand.translation;
    m_rightArmIk->endTargetRotation = hand.rotation;
  }
  if (m_weaponShiftWeight > kOn) ApplyWeaponShift(pose, m_weaponShiftWeight);
  if (m_sightAlignWeight > kOn) ApplySightAlignment(pose);
  if (m_recoilWeight > kOn) ApplyRecoil(pose);
  // A recoil weight alone does not start the solve, but a non-zero kick does. The strongest of the
  // three weights is used: sight 0.3, shift 0.5 and recoil 0.2 solve with 0.5.
  if (m_recoilKick != 0.0f || m_sightAlignWeight >= kOn || m_weaponShiftWeight >= kOn) {
    SolveRightArmIk(pose,
                    std::max(m_sightAlignWeight, std::max(m_weaponShiftWeight, m_recoilWeight)));
  }
  if (m_supportHandWeight > kOn) ApplySupportHand(pose);
  if (m_armIkWeight > kOn) {
    SolveFloorIk(pose, m_leftArmIk.get(), m_armIkWeight);
    SolveFloorIk(pose, m_rightArmIk.get(), m_armIkWeight);
  }
  if (m_bodyShiftWeight > kOn) {
    ApplyBodyShift(pose, m_bodyShiftWeight);
    ReaimRightLeg(pose, m_rightLegIk.get(), m_bodyShiftWeight);
  }
  // A body shift also brings in the floor contact of the legs: leg weight 0 with shift weight 0.6
  // solves both legs with 0.6.
  const float legWeight = std::max(m_legIkWeight, m_bodyShiftWeight);
  if (legWeight > kOn) {
    SolveFloorIk(pose, m_leftLegIk.get(), legWeight);
    SolveFloorIk(pose, m_rightLegIk.get(), legWeight);
  }
}

void HavokSkeletonInstance_c::UpdateBoneMatrices() {
  if (!m_pose) return;
  const ::animkit::KitVector<::animkit::Transform>& model = m_pose->allModel();
  const HavokSkeleton_c* skeleton = static_cast<const HavokSkeleton_c*>(m_skeleton);
  const int bones = m_modelMatrices.Count();
  // Leaves before asking for bone 0, for which an empty skeleton has no matrix.
  if (bones == 0) return;
  // The skeleton keeps one inverse bind matrix per bone, side by side.
  const Matrix44_s* inverseBind = skeleton->GetInverseBindMatrix(0);
  for (int bone = 0; bone < bones; ++bone) {
    float rows[4][3];
    ::animkit::toRowMatrix(model[bone], rows);
    // The rows are built and stored four floats at a time, and the
    // skinning matrix is made from them while they are still in registers.
    const MatrixRow_t m0{rows[0][0], rows[0][1], rows[0][2], 0.0f};
    const MatrixRow_t m1{rows[1][0], rows[1][1], rows[1][2], 0.0f};
    const MatrixRow_t m2{rows[2][0], rows[2][1], rows[2][2], 0.0f};
    const MatrixRow_t m3{rows[3][0], rows[3][1], rows[3][2], 1.0f};
    Matrix44_s& modelEntry = m_modelMatrices[bone];
    storeRow(modelEntry.m[0], m0);
    storeRow(modelEntry.m[1], m1);
    storeRow(modelEntry.m[2], m2);
    storeRow(modelEntry.m[3], m3);
    // The skinning matrix takes a bind-pose point to the bone's model
    // space: the inverse bind matrix, then the model matrix.
    const Matrix44_s& inverse = inverseBind[bone];
    Matrix44_s& skinEntry = m_skinMatrices[bone];
    for (int row = 0; row < 4; ++row) {
      // Points are row vectors, so each row of the inverse weights the model rows, and only row 3
      // adds the model translation. With no rotation, an inverse translation of (-1, 0, 0) and a
      // model translation of (1, 2, 0) give (0, 2, 0, 1) in row 3.
      const MatrixRow_t skinRow = splatRow(inverse.m[row][0]) * m0 +
                                  splatRow(inverse.m[row][1]) * m1 +
                                  splatRow(inverse.m[row][2]) * m2 +
                                  splatRow(row == 3 ? 1.0f : 0.0f) * m3;
      storeRow(skinEntry.m[row], skinRow);
    }
  }
}

bool HavokSkeletonInstance_c::RebuildPlayback() {
  if (!m_animatedSkeleton) return false;
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kLittleEndian);
  const int controls = m_animatedSkeleton->controlCount();
  writer.WriteU32(static_cast<std::uint32_t>(controls));
  // Tracks are saved in the order of the controls, not of the nodes, so that reading them back can
  // restore the same order.
  for (int i = 0; i < controls; ++i) {
    const ::animkit::Control* control = m_animatedSkeleton->control(i);
    for (AnimationNode_c* node : m_nodes) {
      if (node->GetNodeType() == AnimationNode_c::kTrack &&
          static_cast<HavokAnimationTrack_c*>(node)->GetControl() == control) {
        writer.WriteU32(static_cast<std::uint32_t>(node->GetId()));
        node->WriteState(&writer);
        break;
      }
    }
  }
  // The graph state follows the tracks, and everything is saved before Stop and RemoveTransitions
  // change it. The reads below have to keep this sequence.
  const bool hasGraph = WriteState(&writer);

  m_animatedSkeleton = ::animkit::makeKit<::animkit::AnimatedSkeleton>(*m_kitSkeleton);
  Stop();
  RemoveTransitions();

  stream.Seek(0, 0);
  BinaryReader_c reader(&stream, kLittleEndian);
  const std::uint32_t count = reader.ReadU32();
  for (std::uint32_t i = 0; i < count && reader.IsOk(); ++i) {
    AnimationNode_c* track = NodeAt(static_cast<std::int32_t>(reader.ReadU32()));
    if (track) track->ReadState(&reader, this);
  }
  if (hasGraph) ReadState(&reader);
  // A step of zero time refreshes the pose from the new controls without advancing playback.
  ApplyPose(0.0f);
  UpdateBoneMatrices();
  return true;
}

}  // namespace qvl
