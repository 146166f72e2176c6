// The upper-body aim and head look-at of the kit's skeleton instance.
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/animation/PoseMath.h"

namespace qvl {

void HavokSkeletonInstance_c::AimBone(::animkit::Pose& pose, int bone, int reference, int k,
                                      const PoseVector_t& direction, float weight, bool yawOnly) {
  if (bone < 0 || reference < 0) return;
  const ::animkit::Transform current = pose.model(bone);
  const PoseRotation_t ra = current.rotation;
  const PoseRotation_t rr = pose.model(reference).rotation;
  const PoseVector_t up{0.0f, 1.0f, 0.0f};
  const PoseVector_t v = normalise(horizontal(axisOf(rr, k)));
  const PoseVector_t h = normalise(horizontal(direction));
  float yaw = 0.0f;
  if (length(v) > 0.0f && length(h) > 0.0f) {
    yaw = clampedAcos(dot(v, h));
    if (dot(PoseVector_t{-v.z, 0.0f, v.x}, h) > 0.0f) yaw = -yaw;
  }
  PoseRotation_t turned = ::animkit::multiply(turnAbout(up, yaw * weight), ra);
  if (!yawOnly) {
    const PoseRotation_t whole = ::animkit::multiply(turnAbout(up, yaw), ra);
    const PoseVector_t q = axisOf(whole, k);
    const PoseVector_t d = normalise(direction);
    const PoseVector_t t = normalise(cross(q, d));
    if (length(t) > 0.0f) {
      turned = ::animkit::multiply(turnAbout(t, clampedAcos(dot(q, d)) * weight), turned);
    }
  }
  ::animkit::Transform set = current;
  set.rotation = ::animkit::normalized(turned);
  pose.setModel(bone, set, ::animkit::Pose::Children::Follow);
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
  const PoseVector_t spineAim =
      normalise(::animkit::rotate(turnAbout({0.0f, 1.0f, 0.0f}, turn), aim));
  for (int bone : {m_spine1Bone, m_spine2Bone, m_spine3Bone, m_neckBone}) {
    AimBone(pose, bone, m_neckBone, 2, spineAim, 0.3f * w, true);
  }
  AimBone(pose, m_rightForearmBone, m_weaponBone, 0, aim, 0.25f * w, false);
  AimBone(pose, m_rightHandBone, m_weaponBone, 0, aim, 0.75f * w, false);
  AimBone(pose, m_weaponBone, m_weaponBone, 0, aim, w, false);
}

void HavokSkeletonInstance_c::ApplyHeadLook(::animkit::Pose& pose) {
  if (m_headBone < 0) return;
  const PoseVector_t target{m_lookTarget.x, m_lookTarget.y, m_lookTarget.z};
  const PoseVector_t d = normalise(target - pose.model(m_headBone).translation);
  AimBone(pose, m_headBone, m_headBone, 2, d, m_headLookWeight, false);
}

}  // namespace qvl
