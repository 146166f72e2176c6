// Projection matrices and conversions between directions and angles. Yaw is
// measured from +z toward +x, pitch up from the horizontal plane; radians.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

struct YawPitch_s {
  float yaw = 0;
  float pitch = 0;
};

// Perspective projection with a vertical field of view; far <= 0 gives an
// infinite far plane.
Matrix44_s makePerspectiveFovMatrix(float fieldOfView, float aspect, float nearPlane,
                                    float farPlane);
Matrix44_s makeOrthoMatrix(float width, float height, float nearPlane, float farPlane);

// The unit direction of a yaw and a pitch.
Vector3_s directionFromYawPitch(float yaw, float pitch);
// The yaw and pitch of a direction. A vertical direction has yaw 0, the zero
// vector yaw and pitch 0.
YawPitch_s yawPitchFromDirection(const Vector3_s& direction);
// Euler angles (about x, about y, 0) that turn +z toward the direction.
Vector3_s eulerFromDirection(const Vector3_s& direction);
// The signed turn from angle a to angle b of smaller magnitude; on a tie the
// non-positive one.
float shortestAngleDifference(float a, float b);

}  // namespace qvl
