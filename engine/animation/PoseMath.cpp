/*
 * Builds and blends the quaternions of the pose controls, taking care of the inputs where the
 * plain formulas divide by nearly zero or leave their domain.
 */
#include "engine/animation/PoseMath.h"

#include <algorithm>
#include <cmath>

namespace qvl {

PoseRotation_t rotationFromAxes(const PoseVector_t& x, const PoseVector_t& y,
                                const PoseVector_t& z) {
  // m[row][column], the axes as columns.
  const float m[3][3] = {{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}};
  PoseRotation_t q;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  // For a rotation matrix the trace is 4w² - 1, so a positive one keeps the divisor s large.
  // Otherwise the largest diagonal element picks the branch: a half turn about x has the diagonal
  // 1, -1, -1, giving s = 4 and x = 1. The axes must be orthonormal and right-handed.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
    q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
  } else if (m[1][1] > m[2][2]) {
    const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
    q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
  } else {
    const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
    q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
  }
  return ::animkit::normalized(q);
}

PoseRotation_t turnAbout(const PoseVector_t& axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

PoseRotation_t slerp(const PoseRotation_t& a, const PoseRotation_t& b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  PoseRotation_t to = b;
  // A quaternion and its negative are the same rotation, so flipping b changes only the way round.
  if (d < 0.0f) {
    d = -d;
    to = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1.0f - t, wb = t;
  // Near d = 1 the sine approaches 0; the linear weights avoid that division, and normalising
  // restores unit length.
  if (d < 0.9995f) {
    const float angle = std::acos(d);
    const float s = std::sin(angle);
    wa = std::sin((1.0f - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  return ::animkit::normalized(
      {a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb});
}

float clampedAcos(float x) {
  return std::acos(std::min(1.0f, std::max(-1.0f, x)));
}

}  // namespace qvl
