// The kit's analytic two-joint solver: bends the second joint about a hinge
// so that the limb spans the distance to the target, then turns the first
// joint so that the end points at it, and optionally turns the end bone to
// the target rotation. Works on a pose's model transforms; the bones below
// each joint follow it.
#pragma once

#include "platform/animkit/Pose.h"
#include "platform/animkit/Transform.h"

namespace animkit {

struct TwoJointsIkSetup {
  int firstJoint = -1;
  int secondJoint = -1;
  int endBone = -1;
  // The hinge of the second joint as a unit axis in the first joint's
  // model frame; zero: the limb's own bending plane.
  Vec3 hingeAxis;
  // Limits of the second joint's inner angle, as cosines: the angle stays
  // between the one of cosMinHingeAngle and the one of cosMaxHingeAngle.
  float cosMaxHingeAngle = -1.0f;
  float cosMinHingeAngle = 1.0f;
  // How far, from 0 to 1, each correction is applied.
  float firstJointGain = 1.0f;
  float secondJointGain = 1.0f;
  float endJointGain = 1.0f;
  Vec3 endTargetPosition;
  Quat endTargetRotation;
  // The point of the end bone that reaches the target, in its own frame,
  // and the rotation of that point's frame.
  Vec3 endBoneOffset;
  Quat endBoneRotationOffset;
  bool enforceEndPosition = true;
  bool enforceEndRotation = false;
};

// Solves the limb in the pose. False (and the pose untouched) when the
// setup names bones outside the skeleton or the limb has a zero-length
// segment.
bool solveTwoJoints(const TwoJointsIkSetup& setup, Pose& pose);

}  // namespace animkit
