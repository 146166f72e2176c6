// Vector and rotation helpers of the pose controls, on the kit's types. Axis
// k of a rotation is the rotation's image of the k-th unit vector; turns are
// right-handed about their axis.
#pragma once

#include "platform/animkit/Transform.h"

namespace qvl {

using PoseVector_t = ::animkit::Vec3;
using PoseRotation_t = ::animkit::Quat;

PoseVector_t operator+(const PoseVector_t& a, const PoseVector_t& b);
PoseVector_t operator-(const PoseVector_t& a, const PoseVector_t& b);
PoseVector_t operator*(const PoseVector_t& a, float s);
float dot(const PoseVector_t& a, const PoseVector_t& b);
PoseVector_t cross(const PoseVector_t& a, const PoseVector_t& b);
float length(const PoseVector_t& v);
// The unit vector along v; the zero vector for a zero-length v.
PoseVector_t normalise(const PoseVector_t& v);
// v with y set to 0.
PoseVector_t horizontal(const PoseVector_t& v);
// Axis 0, 1 or 2 of the rotation.
PoseVector_t axisOf(const PoseRotation_t& q, int k);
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
