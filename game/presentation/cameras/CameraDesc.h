// CameraDesc_s: what a camera controller offers each frame; the camera
// manager turns the root's description into the camera state.
#pragma once

#include "engine/core/math/MathTypes.h"

struct CameraDesc_s {
  // Vertical field of view, radians (40 degrees).
  float fov = 0.6981317f;
  qvl::Vector3_s position;
  // The eye position before the last move.
  qvl::Vector3_s previousPosition;
  // Unit view direction (yaw 0, pitch 0).
  qvl::Vector3_s direction{0.0f, 0.0f, 1.0f};
  float yaw = 0.0f;
  float pitch = 0.0f;
  float nearPlane = 1.0f;
  // 0 or less: an infinite far plane.
  float farPlane = 18000.0f;
};
