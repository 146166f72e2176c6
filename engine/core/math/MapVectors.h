// Conversions between points of the match plane {x, y} and 3-D points,
// which put the height in the middle component.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

inline Vector3_s vec3FromPlanar(const Point2_s& point, float height) {
  return {point.x, height, point.y};
}
inline Vector3_s vec3FromXYH(float x, float y, float height) {
  return {x, height, y};
}
inline Point2_s planarFromVec3(const Vector3_s& point) {
  return {point.x, point.z};
}

}  // namespace qvl
