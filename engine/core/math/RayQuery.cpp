/*
 * Prepares a ray and filters the hits reported to it so that the nearest one stays. RecordHit does
 * not apply m_maxDistance.
 */
#include "engine/core/math/RayQuery.h"

namespace qvl {

RayQuery_c::RayQuery_c(const Vector3_s& origin, const Vector3_s& direction, float maxDistance)
    : m_origin(origin),
      m_direction(direction),
      m_inverseDirection{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z},
      m_maxDistance(maxDistance) {}

bool RayQuery_c::RecordHit(float t, const Vector3_s& normal) {
  // A tie keeps the earlier hit, and a not-a-number t is refused.
  if (!(t >= 0.0f && t < m_hitDistance)) return false;
  m_hitDistance = t;
  m_hitNormal = normal;
  m_hitPoint = {m_origin.x + t * m_direction.x, m_origin.y + t * m_direction.y,
                m_origin.z + t * m_direction.z};
  return true;
}

}  // namespace qvl
