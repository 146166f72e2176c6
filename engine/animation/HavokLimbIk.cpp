// The arm and leg inverse kinematics of the kit's skeleton instance: floor
// contact of hands and feet, the right arm following the weapon's aim with
// sight alignment, recoil and shift, the support hand on the grip, and the
// pelvis shift with the right leg re-planted. The floor lies at 2.5.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/animation/AnimationMath.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/animation/PoseMath.h"

namespace qvl {

namespace {

constexpr float kFloorHeight = 2.5f;

// Bone indices are negative when the skeleton lacks the bone; such a limb is skipped.
bool hasBones(const ::animkit::TwoJointsIkSetup* setup) {
  return setup && setup->firstJoint >= 0 && setup->secondJoint >= 0 && setup->endBone >= 0;
}

void setGains(::animkit::TwoJointsIkSetup& setup, float gain) {
  setup.firstJointGain = setup.secondJointGain = setup.endJointGain = gain;
}

// The limb's bending axis towards its end target, in the first joint's
// frame. False when the limb is straight and straightCheck asks for it.
bool setHingeAxis(::animkit::Pose& pose, ::animkit::TwoJointsIkSetup& setup, bool straightCheck) {
  const PoseVector_t a = pose.model(setup.firstJoint).translation;
  const PoseVector_t b = pose.model(setup.secondJoint).translation;
  const PoseVector_t k1 = normalise(a - b);
  const PoseVector_t k2 = normalise(setup.endTargetPosition - b);
  // Both vectors have length 1, so the length of the cross product is the sine of the angle
  // between them. It nears zero when the limb lies in one line, where no bending plane can be
  // found.
  const PoseVector_t h = cross(k1, k2);
  if (straightCheck && length(h) < 0.0001f) return false;
  const PoseRotation_t first = pose.model(setup.firstJoint).rotation;
  // The conjugate undoes the first joint's rotation, taking the axis from the model frame to the
  // joint's own.
  setup.hingeAxis = normalise(::animkit::rotate(::animkit::conjugate(first), h));
  return true;
}

// Sets the bone's model position, keeping its rotation and scale.
void placeBone(::animkit::Pose& pose, int bone, const PoseVector_t& position,
               const PoseRotation_t& rotation, ::animkit::Pose::Children children) {
  ::animkit::Transform t = pose.model(bone);
  t.translation = position;
  t.rotation = rotation;
  pose.setModel(bone, t, children);
}

// The knee's place relative to the chain thigh-foot, and back.
struct KneeShape {
  // t is the knee's position along the line as a fraction from foot (0) to thigh (1); o1 and o2
  // are its distances from the line along the two kneeFrame axes.
  float t = 0.0f, o1 = 0.0f, o2 = 0.0f;
};

// Builds two unit axes at right angles to d and to each other. e1 is horizontal; e2 lies in the
// upright plane through d.
void kneeFrame(const PoseVector_t& d, PoseVector_t& e1, PoseVector_t& e2) {
  const PoseVector_t up{0.0f, 1.0f, 0.0f};
  e1 = normalise(cross(d, up));
  e2 = normalise(cross(d, cross(d, up)));
}

}  // namespace

// Lifts the limb's end to the floor height when it is at or below it. The end target is set to the
// bone's position even when the limb is clear of the floor, so the setup then holds the animated
// position. A straight limb is left unsolved.
void HavokSkeletonInstance_c::SolveFloorIk(::animkit::Pose& pose,
                                           ::animkit::TwoJointsIkSetup* setup, float weight) {
  if (!hasBones(setup)) return;
  const ::animkit::Transform end = pose.model(setup->endBone);
  setup->endTargetPosition = end.translation;
  if (end.translation.y > kFloorHeight) return;
  setGains(*setup, weight);
  setup->endTargetPosition.y = kFloorHeight;
  if (!setHingeAxis(pose, *setup, true)) return;
  setup->endTargetRotation = end.rotation;
  ::animkit::solveTwoJoints(*setup, pose);
}

// Moves the right hand's target so that the weapon's sight comes to the eye. Like ApplyRecoil and
// ApplyWeaponShift, it only shifts the target already in the setup; the arm follows when
// SolveRightArmIk runs, so that call has to come last.
void HavokSkeletonInstance_c::ApplySightAlignment(::animkit::Pose& pose) {
  if (m_sightHeadBone < 0 || !hasBones(m_rightArmIk.get())) return;
  const float w = m_sightAlignWeight;
  const ::animkit::Transform head = pose.model(m_sightHeadBone);
  const PoseVector_t eye = head.translation + axisOf(head.rotation, 0) * m_eyeOffset.y +
                           axisOf(head.rotation, 1) * m_eyeOffset.x +
                           axisOf(head.rotation, 2) * m_eyeOffset.z;
  PoseVector_t& g = m_rightArmIk->endTargetPosition;
  const PoseRotation_t r = m_rightArmIk->endTargetRotation;
  const PoseVector_t sight = g + axisOf(r, 0) * m_sightOffset.z + axisOf(r, 1) * m_sightOffset.y +
                             axisOf(r, 2) * m_sightOffset.x;
  // At weight 1 the sight point lands exactly on the eye; at 0.5 it covers half the gap.
  g = g + (eye - sight) * w;
}

void HavokSkeletonInstance_c::ApplyRecoil(::animkit::Pose& pose) {
  if (m_recoilKick == 0.0f || m_rightHandBone < 0 || !m_rightArmIk) return;
  // Pulls the target back along the hand's first axis by the kick distance.
  m_rightArmIk->endTargetPosition = m_rightArmIk->endTargetPosition -
                                    axisOf(pose.model(m_rightHandBone).rotation, 0) * m_recoilKick;
}

// Slides the right hand's target sideways to the aim, by the weapon's horizontal distance from the
// aim line through the model origin, scaled by the weight.
void HavokSkeletonInstance_c::ApplyWeaponShift(::animkit::Pose& pose, float weight) {
  if (m_weaponBone < 0 || m_leftUpperArmBone < 0 || !m_rightArmIk) return;
  const PoseVector_t r = horizontal(pose.model(m_weaponBone).translation);
  const PoseVector_t a =
      normalise(horizontal({m_aimDirection.x, m_aimDirection.y, m_aimDirection.z}));
  // The aim turned a quarter in the horizontal plane: an aim of (0, 0, 1) gives (-1, 0, 0). With
  // the weapon at x = 10 and weight 0.5 the shift is 5, which brings it to x = 5.
  const PoseVector_t s{-a.z, 0.0f, a.x};
  float shift = std::fabs(dot(s, r)) * weight;
  // The weapon stops where it would come within 7 units of the left
  // shoulder.
  const PoseVector_t c = horizontal(pose.model(m_leftUpperArmBone).translation);
  const float along = std::fabs(dot(a, c - r));
  // Splits the way to the shoulder into a part along the aim and a part along s. If the first
  // alone is 7 or more, no shift can come too close. Otherwise the root gives the sideways gap to
  // keep: a shoulder 10 to the side and level along the aim limits the shift to 10 - 7 = 3.
  const float limit = along >= 7.0f ? FLT_MAX : dot(s, c - r) - std::sqrt(49.0f - along * along);
  shift = std::min(shift, limit);
  m_rightArmIk->endTargetPosition = m_rightArmIk->endTargetPosition + s * shift;
}

// Bends the right arm to the target the earlier steps have prepared. The hand's present rotation
// is the target rotation, so the hand keeps its direction while the arm moves.
void HavokSkeletonInstance_c::SolveRightArmIk(::animkit::Pose& pose, float weight) {
  if (!hasBones(m_rightArmIk.get()) || m_rightHandBone < 0) return;
  m_rightArmIk->endTargetRotation = pose.model(m_rightHandBone).rotation;
  // The stronger of the two weights wins, so recoil shows even when the aim weight is low.
  setGains(*m_rightArmIk, std::max(weight, m_recoilWeight));
  setHingeAxis(pose, *m_rightArmIk, false);
  ::animkit::solveTwoJoints(*m_rightArmIk, pose);
}

// Brings the left hand to a grip point given in the weapon bone's frame, then turns the hand to
// fit the weapon. It reads the weapon bone's current pose, so whatever moves the weapon has to run
// first.
void HavokSkeletonInstance_c::ApplySupportHand(::animkit::Pose& pose) {
  ::animkit::TwoJointsIkSetup* arm = m_leftArmIk.get();
  if (!hasBones(arm) || m_supportWeaponBone < 0) return;
  setGains(*arm, m_supportHandWeight);
  const ::animkit::Transform weapon = pose.model(m_supportWeaponBone);
  const PoseVector_t grip = weapon.translation +
                            axisOf(weapon.rotation, 0) * m_supportHandOffset.x +
                            axisOf(weapon.rotation, 1) * m_supportHandOffset.y +
                            axisOf(weapon.rotation, 2) * m_supportHandOffset.z;
  const PoseVector_t xAxis = axisOf(pose.model(arm->endBone).rotation, 0);
  const PoseVector_t yAxis = axisOf(weapon.rotation, 1);
  // d becomes the hand's third axis: the weapon's second axis, or for the other grip the direction
  // at right angles to that and to the hand's first axis.
  const PoseVector_t d = m_supportHandAltGrip ? normalise(cross(yAxis, xAxis)) : normalise(yAxis);
  const PoseVector_t c = normalise(cross(d, xAxis));
  // This is the hand's old first axis with its part along d removed, so the hand turns no further
  // than the new d requires.
  const PoseVector_t x = normalise(cross(c, d));
  const float backOff = m_supportHandAltGrip ? 2.5f : 3.0f;
  // The target is the wrist bone's place, so it stays behind the grip point along the hand's first
  // axis.
  arm->endTargetPosition = grip - x * backOff;
  setHingeAxis(pose, *arm, false);
  ::animkit::solveTwoJoints(*arm, pose);
  // Read again after the solve, which has moved the hand; the turn below must keep the position
  // reached.
  const ::animkit::Transform hand = pose.model(arm->endBone);
  placeBone(pose, arm->endBone, hand.translation, rotationFromAxes(x, c, d),
            ::animkit::Pose::Children::Follow);
}

// Shifts the pelvis sideways to the aim and a little down, then finds new places for the right
// knee and foot. All positions are worked out from the pose as it was on entry and written only at
// the end. Rotations stay as they were; ReaimRightLeg can then turn the leg bones to their new
// directions.
void HavokSkeletonInstance_c::ApplyBodyShift(::animkit::Pose& pose, float weight) {
  ::animkit::TwoJointsIkSetup* leg = m_rightLegIk.get();
  if (!hasBones(leg) || m_pelvisBone < 0 || m_weaponBone < 0) return;
  const ::animkit::Transform pelvis = pose.model(m_pelvisBone);
  const PoseVector_t thigh = pose.model(leg->firstJoint).translation;
  const ::animkit::Transform kneeBone = pose.model(leg->secondJoint);
  const ::animkit::Transform footBone = pose.model(leg->endBone);
  const PoseVector_t knee = kneeBone.translation, foot = footBone.translation;
  // The bone lengths are taken before anything moves, since they set how far the leg can reach.
  const float l1 = length(knee - thigh), l2 = length(foot - knee);

  const PoseVector_t a =
      normalise(horizontal({m_aimDirection.x, m_aimDirection.y, m_aimDirection.z}));
  const PoseVector_t s{-a.z, 0.0f, a.x};
  const float m = std::fabs(dot(s, horizontal(pose.model(m_weaponBone).translation))) * weight;
  // The pelvis drops by a fifth of the sideways move: a shift of 10 lowers it by 2.
  const PoseVector_t offset{m * s.x, -0.2f * m, m * s.z};
  const PoseVector_t pelvisTo = pelvis.translation + offset;
  const PoseVector_t thighTo = thigh + offset;
  PoseVector_t footTo{foot.x, std::max(foot.y, kFloorHeight), foot.z};

  // Out of the leg's reach: the foot goes where the stretched (or folded)
  // leg meets the floor.
  const float reach = dot(thighTo - footTo, thighTo - footTo);
  const float longest = l1 + l2, shortest = std::fabs(l1 - l2);
  // Compares squares to avoid a root. A leg reaches from the difference of its bone lengths up to
  // their sum.
  if (reach > longest * longest || reach < shortest * shortest) {
    const float j = reach > longest * longest ? longest : shortest;
    if (j > 0.0f) {
      // The angle between the leg and straight down. For a leg of 40 with the thigh 32 above the
      // floor the cosine is 0.8, so the foot goes 24 outwards and 32 down, which is floor height.
      const float angle = clampedAcos((thighTo.y - kFloorHeight) / j);
      const PoseVector_t q = normalise(horizontal(footTo - thighTo));
      footTo = thighTo +
               PoseVector_t{q.x * std::sin(angle), -std::cos(angle), q.z * std::sin(angle)} * j;
    }
  }

  // The knee keeps its place relative to the thigh-foot line.
  PoseVector_t e1, e2;
  const PoseVector_t d = thigh - foot;
  const float dd = dot(d, d);
  KneeShape shape;
  // With thigh and foot in one place there is no line to measure from, and the shape stays at
  // zero.
  if (dd > 0.0f) {
    shape.t = dot(knee - foot, d) / dd;
    const PoseVector_t o = (knee - foot) - d * shape.t;
    kneeFrame(d, e1, e2);
    shape.o1 = dot(o, e1);
    shape.o2 = dot(o, e2);
  }
  const PoseVector_t dTo = thighTo - footTo;
  kneeFrame(dTo, e1, e2);
  // The fraction t scales with the new line, while the two sideways distances keep their size.
  const PoseVector_t kneeTo = footTo + dTo * shape.t + e1 * shape.o1 + e2 * shape.o2;

  // The blend is complete from weight 0.4 on; below that the bones go only part of the way.
  const float b = mapRangeClamped(0.0f, 1.0f, weight, 0.0f, 0.4f);
  // The pelvis goes first because its children follow it. The knee and foot are then set to their
  // own model positions, which replace what the pelvis move gave them.
  placeBone(pose, m_pelvisBone, pelvis.translation + (pelvisTo - pelvis.translation) * b,
            pelvis.rotation, ::animkit::Pose::Children::Follow);
  // The knee leaves its children in place, as the foot gets its own position next.
  placeBone(pose, leg->secondJoint, knee + (kneeTo - knee) * b, kneeBone.rotation,
            ::animkit::Pose::Children::KeepModel);
  placeBone(pose, leg->endBone, foot + (footTo - foot) * b, footBone.rotation,
            ::animkit::Pose::Children::Follow);
}

// Turns the thigh and knee bones to point along the leg as it now stands, and lifts a foot below
// the floor. It takes the joint positions from the pose, so it has to run after the step that
// moves them.
void HavokSkeletonInstance_c::ReaimRightLeg(::animkit::Pose& pose, ::animkit::TwoJointsIkSetup* leg,
                                            float weight) {
  if (!hasBones(leg)) return;
  const ::animkit::Transform thigh = pose.model(leg->firstJoint);
  const ::animkit::Transform knee = pose.model(leg->secondJoint);
  const ::animkit::Transform foot = pose.model(leg->endBone);
  const PoseVector_t footTo{foot.translation.x, std::max(foot.translation.y, kFloorHeight),
                            foot.translation.z};
  const PoseVector_t u1 = normalise(knee.translation - thigh.translation);
  const PoseVector_t s1 = normalise(cross(u1, axisOf(thigh.rotation, 1)));
  // The bone's old second axis with its part along the leg removed, which keeps the twist about
  // the bone as close to the old one as possible.
  const PoseVector_t t1 = normalise(cross(s1, u1));
  const PoseVector_t u2 = normalise(foot.translation - knee.translation);
  const PoseVector_t s2 = normalise(cross(u2, axisOf(knee.rotation, 1)));
  const PoseVector_t t2 = normalise(cross(s2, u2));
  // The full turn is reached at weight 0.5.
  const float f = mapRangeClamped(0.0f, 1.0f, weight, 0.0f, 0.5f);
  const PoseRotation_t thighTurn = slerp(thigh.rotation, rotationFromAxes(u1, t1, s1), f);
  const PoseRotation_t kneeTurn = slerp(knee.rotation, rotationFromAxes(u2, t2, s2), f);
  // The children keep their model places, so turning the thigh does not swing the knee and foot
  // away.
  placeBone(pose, leg->firstJoint, thigh.translation, thighTurn,
            ::animkit::Pose::Children::KeepModel);
  placeBone(pose, leg->secondJoint, knee.translation, kneeTurn,
            ::animkit::Pose::Children::KeepModel);
  placeBone(pose, leg->endBone, foot.translation + (footTo - foot.translation) * f, kneeTurn,
            ::animkit::Pose::Children::Follow);
}

}  // namespace qvl
