// CameraState_s: the camera of the frame, which the camera manager derives
// from its root's description: the matrices the view renders with and the
// axes the overlays, the effects and the HUD read.
#pragma once

#include "engine/core/math/AffineMath.h"
#include "engine/core/math/MathTypes.h"

struct CameraState_s {
  qvl::Matrix44_s projection;
  // The inverse of the camera's world matrix (right, up, direction, position).
  qvl::AffineMatrix_s view;
  qvl::Vector3_s position;
  qvl::Vector3_s direction{0.0f, 0.0f, 1.0f};
  qvl::Vector3_s right{1.0f, 0.0f, 0.0f};
  qvl::Vector3_s up{0.0f, 1.0f, 0.0f};
  float fov = 0.6981317f;
  float nearPlane = 1.0f;
  float farPlane = 18000.0f;
};
