// Projection matrices and conversions between directions and angles. Yaw is
// measured from +z toward +x, pitch up from the horizontal plane; radians.
#pragma once

#include "engine/core/math/AffineMath.h"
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

// The pick ray through a screen point (pixels from the viewport's top left,
// y downwards) of a viewport of the size, seen with the projection from a
// camera whose world matrix is given: the origin on the near plane and the
// unit direction into the scene. False for an empty viewport or a projection
// that cannot be inverted.
bool unprojectScreenPoint(const Point2_s& screen, const Point2_s& viewportSize,
                          const Matrix44_s& cameraWorld, const Matrix44_s& projection,
                          Vector3_s& origin, Vector3_s& direction);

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
