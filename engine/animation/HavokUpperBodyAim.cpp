// The upper-body aim and head look-at of the kit's skeleton instance.
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/animation/PoseMath.h"

namespace qvl {

namespace {

const PoseVector_t kUp{0.0f, 1.0f, 0.0f};

// The signed turn about the vertical that brings the horizontal part of
// axis k of the rotation onto the horizontal part of the direction; 0 when
// either has none.
float yawTowards(const PoseRotation_t& rotation, int k, const PoseVector_t& direction) {
  const PoseVector_t v = normalise(horizontal(axisOf(rotation, k)));
  const PoseVector_t h = normalise(horizontal(direction));
  if (!(length(v) > 0.0f) || !(length(h) > 0.0f)) return 0.0f;
  const float yaw = clampedAcos(dot(v, h));
  return dot(PoseVector_t{-v.z, 0.0f, v.x}, h) > 0.0f ? -yaw : yaw;
}

// Gives the bone (its descendants following) the model rotation.
void setModelRotation(::animkit::Pose& pose, int bone, const PoseRotation_t& rotation) {
  ::animkit::Transform set = pose.model(bone);
  set.rotation = ::animkit::normalized(rotation);
  pose.setModel(bone, set, ::animkit::Pose::Children::Follow);
}

}  // namespace

void HavokSkeletonInstance_c::AimBone(::animkit::Pose& pose, int bone, int reference, int k,
                                      const PoseVector_t& direction, float weight) {
  if (bone < 0 || reference < 0) return;
  const PoseRotation_t ra = pose.model(bone).rotation;
  const float yaw = yawTowards(pose.model(reference).rotation, k, direction);
  PoseRotation_t turned = ::animkit::multiply(turnAbout(kUp, yaw * weight), ra);
  const PoseRotation_t whole = ::animkit::multiply(turnAbout(kUp, yaw), ra);
  const PoseVector_t q = axisOf(whole, k);
  const PoseVector_t d = normalise(direction);
  const PoseVector_t t = normalise(cross(q, d));
  if (length(t) > 0.0f) {
    turned = ::animkit::multiply(turnAbout(t, clampedAcos(dot(q, d)) * weight), turned);
  }
  setModelRotation(pose, bone, turned);
}

void HavokSkeletonInstance_c::ApplyBodyAim(::animkit::Pose& pose) {
  const int bones[] = {m_spine1Bone,       m_spine2Bone,    m_spine3Bone, m_neckBone,
                       m_rightForearmBone, m_rightHandBone, m_weaponBone};
  for (int bone : bones) {
    if (bone < 0) return;
  }
  const float w = m_bodyAimWeight;
  const PoseVector_t aim{m_aimDirection.x, m_aimDirection.y, m_aimDirection.z};
  // The rifle points to the side of the neck's facing: aim the spine that
  // much the other way, so that the rifle ends up along the aim.
  const PoseVector_t g = normalise(horizontal(axisOf(pose.model(m_neckBone).rotation, 2)));
  const PoseVector_t r = normalise(horizontal(axisOf(pose.model(m_weaponBone).rotation, 0)));
  const float c = clampedAcos(dot(r, g));
  const float turn = dot(PoseVector_t{-g.z, 0.0f, g.x}, r) > 0.0f ? c : -c;
  const PoseVector_t spineAim = normalise(::animkit::rotate(turnAbout(kUp, turn), aim));
  // Each spine bone turns about the vertical by 0.3 of the neck's heading
  // to the aim. Turning a bone about the vertical turns the neck above it
  // by as much, so the neck's heading after a step is the heading less the
  // step: one angle serves the whole spine.
  float heading = yawTowards(pose.model(m_neckBone).rotation, 2, spineAim);
  for (int bone : {m_spine1Bone, m_spine2Bone, m_spine3Bone, m_neckBone}) {
    const float step = heading * 0.3f * w;
    setModelRotation(pose, bone, ::animkit::multiply(turnAbout(kUp, step), pose.model(bone).rotation));
    heading -= step;
  }
  AimBone(pose, m_rightForearmBone, m_weaponBone, 0, aim, 0.25f * w);
  AimBone(pose, m_rightHandBone, m_weaponBone, 0, aim, 0.75f * w);
  AimBone(pose, m_weaponBone, m_weaponBone, 0, aim, w);
}

void HavokSkeletonInstance_c::ApplyHeadLook(::animkit::Pose& pose) {
  if (m_headBone < 0) return;
  const PoseVector_t target{m_lookTarget.x, m_lookTarget.y, m_lookTarget.z};
  const PoseVector_t d = normalise(target - pose.model(m_headBone).translation);
  AimBone(pose, m_headBone, m_headBone, 2, d, m_headLookWeight);
}

}  // namespace qvl
