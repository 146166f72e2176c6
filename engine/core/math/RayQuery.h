#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

// A ray handed to the ray tests (boxes, meshes); it keeps the nearest hit
// that any of them recorded.
class RayQuery_c {
 public:
  // What hitDistance holds while nothing was hit.
  static constexpr float kNoHit = 1.0e10f;

  RayQuery_c(const Vector3_s& origin, const Vector3_s& direction, float maxDistance);

  // Keeps the hit at ray parameter t with the given surface normal when
  // 0 <= t and it is nearer than the nearest so far.
  bool RecordHit(float t, const Vector3_s& normal);

  Vector3_s m_origin;
  Vector3_s m_direction;
  // 1/x, 1/y, 1/z of the direction, for slab tests.
  Vector3_s m_inverseDirection;
  // The length limit of the tests.
  float m_maxDistance;
  Vector3_s m_hitPoint;
  Vector3_s m_hitNormal;
  float m_hitDistance = kNoHit;
};

}  // namespace qvl
