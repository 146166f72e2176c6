#include "platform/animkit/TwoJointsIk.h"

#include <algorithm>
#include <cmath>

namespace animkit {

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(const Vec3& v) { return std::sqrt(dot(v, v)); }
Vec3 scaled(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

Quat axisAngle(const Vec3& unitAxis, float angle) {
  const float s = std::sin(angle / 2);
  return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle / 2)};
}

// The shortest rotation taking direction from onto direction to.
Quat rotationBetween(const Vec3& from, const Vec3& to) {
  const float lengths = length(from) * length(to);
  if (lengths <= 0.0f) return Quat{};
  const float cosine = std::min(1.0f, std::max(-1.0f, dot(from, to) / lengths));
  Vec3 axis = cross(from, to);
  float axisLength = length(axis);
  if (axisLength <= 1e-12f) {
    if (cosine > 0.0f) return Quat{};
    // Opposite directions: any axis across from turns it round.
    axis = std::fabs(from.x) < 0.9f ? cross(from, {1, 0, 0}) : cross(from, {0, 1, 0});
    axisLength = length(axis);
  }
  return axisAngle(scaled(axis, 1.0f / axisLength), std::acos(cosine));
}

// The rotation r applied by the fraction gain.
Quat partial(const Quat& r, float gain) {
  Transform identity, full;
  full.rotation = r;
  return interpolate(identity, full, gain).rotation;
}

// Turns the bone's model transform by r about the point pivot.
void turnBone(Pose& pose, int bone, const Quat& r, const Vec3& pivot) {
  Transform model = pose.model(bone);
  model.translation = add(pivot, rotate(r, sub(model.translation, pivot)));
  model.rotation = normalized(multiply(r, model.rotation));
  pose.setModel(bone, model, Pose::Children::Follow);
}

Vec3 endPoint(Pose& pose, const TwoJointsIkSetup& setup) {
  const Transform& end = pose.model(setup.endBone);
  return add(end.translation, rotate(end.rotation, setup.endBoneOffset));
}

}  // namespace

bool solveTwoJoints(const TwoJointsIkSetup& setup, Pose& pose) {
  const int count = pose.skeleton().boneCount();
  for (int bone : {setup.firstJoint, setup.secondJoint, setup.endBone}) {
    if (bone < 0 || bone >= count) return false;
  }
  const Vec3 a = pose.model(setup.firstJoint).translation;
  const Vec3 b = pose.model(setup.secondJoint).translation;
  const Vec3 c = endPoint(pose, setup);
  const Vec3 ba = sub(a, b), bc = sub(c, b);
  const float upper = length(ba), lower = length(bc);
  if (upper <= 0.0f || lower <= 0.0f) return false;

  // 1. The second joint: the inner angle that spans the distance to the
  // target, within the hinge limits.
  const Vec3 target = setup.endTargetPosition;
  const float reach = std::min(std::max(length(sub(target, a)), std::fabs(upper - lower)), upper + lower);
  float wantedCos = (upper * upper + lower * lower - reach * reach) / (2.0f * upper * lower);
  wantedCos = std::min(std::max(wantedCos, setup.cosMaxHingeAngle), setup.cosMinHingeAngle);
  wantedCos = std::min(1.0f, std::max(-1.0f, wantedCos));
  const float currentCos = std::min(1.0f, std::max(-1.0f, dot(ba, bc) / (upper * lower)));
  Vec3 hinge = rotate(pose.model(setup.firstJoint).rotation, setup.hingeAxis);
  const Vec3 bend = cross(ba, bc);
  if (length(hinge) <= 1e-6f) hinge = bend;
  const float hingeLength = length(hinge);
  if (hingeLength > 1e-6f) {
    hinge = scaled(hinge, 1.0f / hingeLength);
    // Turning bc about ba x bc opens the inner angle.
    if (dot(hinge, bend) < 0.0f) hinge = scaled(hinge, -1.0f);
    const float opening = std::acos(wantedCos) - std::acos(currentCos);
    turnBone(pose, setup.secondJoint, axisAngle(hinge, opening * setup.secondJointGain), b);
  }

  // 2. The first joint: the end points at the target.
  if (setup.enforceEndPosition) {
    const Vec3 end = endPoint(pose, setup);
    const Quat aim = rotationBetween(sub(end, a), sub(target, a));
    turnBone(pose, setup.firstJoint, partial(aim, setup.firstJointGain), a);
  }

  // 3. The end bone: the target rotation for its offset frame.
  if (setup.enforceEndRotation) {
    Transform end = pose.model(setup.endBone);
    const Quat wanted =
        normalized(multiply(setup.endTargetRotation, conjugate(setup.endBoneRotationOffset)));
    Transform from, to;
    from.rotation = end.rotation;
    to.rotation = wanted;
    end.rotation = interpolate(from, to, setup.endJointGain).rotation;
    pose.setModel(setup.endBone, end, Pose::Children::Follow);
  }
  return true;
}

}  // namespace animkit
