// The camera distance at which an extent of the ground fills the view: the
// camera's angle value in degrees handed to tan as if in radians, as the
// top-down camera has always framed. Framing a box and the top-down camera's
// greatest distance share it, so framing the whole zone gives the farthest
// zoom. An angle whose tan is near 0 fits nothing: the result is infinite,
// which callers clamp into their range.
#pragma once

#include <cmath>
#include <limits>

inline float cameraFitDistance(float extent, float angle) {
  const float t = std::tan(angle * 57.29578f);
  if (!std::isfinite(t) || std::fabs(t) < 1e-6f) return std::numeric_limits<float>::infinity();
  return std::fabs(extent / t);
}
