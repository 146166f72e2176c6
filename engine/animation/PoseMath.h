// Vector and rotation helpers of the pose controls, on the kit's types. Axis
// k of a rotation is the rotation's image of the k-th unit vector; turns are
// right-handed about their axis. The small helpers are inline: the pose
// controls call them for many bones every frame.
#pragma once

#include <cmath>

#include "platform/animkit/Transform.h"

namespace qvl {

using PoseVector_t = ::animkit::Vec3;
using PoseRotation_t = ::animkit::Quat;

inline PoseVector_t operator+(const PoseVector_t& a, const PoseVector_t& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline PoseVector_t operator-(const PoseVector_t& a, const PoseVector_t& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline PoseVector_t operator*(const PoseVector_t& a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline float dot(const PoseVector_t& a, const PoseVector_t& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline PoseVector_t cross(const PoseVector_t& a, const PoseVector_t& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const PoseVector_t& v) {
  return std::sqrt(dot(v, v));
}
// The unit vector along v; the zero vector for a zero-length v.
inline PoseVector_t normalise(const PoseVector_t& v) {
  const float l = length(v);
  return l > 0.0f ? v * (1.0f / l) : PoseVector_t{};
}
// v with y set to 0.
inline PoseVector_t horizontal(const PoseVector_t& v) {
  return {v.x, 0.0f, v.z};
}
// Axis 0, 1 or 2 of the rotation.
inline PoseVector_t axisOf(const PoseRotation_t& q, int k) {
  const PoseVector_t unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  return ::animkit::rotate(q, unit[k]);
}
// The rotation whose axes 0, 1 and 2 are x, y and z.
PoseRotation_t rotationFromAxes(const PoseVector_t& x, const PoseVector_t& y,
                                const PoseVector_t& z);
// The turn by angle about the unit axis.
PoseRotation_t turnAbout(const PoseVector_t& axis, float angle);
// Spherical interpolation along the shorter arc.
PoseRotation_t slerp(const PoseRotation_t& a, const PoseRotation_t& b, float t);
// The arc cosine of x clamped into [-1, 1].
float clampedAcos(float x);

}  // namespace qvl
