/*
 * Converts rotations between quaternion, axis-angle and matrix form, and combines or blends their
 * components. All the matrix functions share one sign convention for row vectors, so a quaternion
 * turned into a matrix and back gives the same rotation, though perhaps with all four signs
 * flipped. Inputs are taken as unit length and are not normalised by the conversions.
 */
#include "engine/core/math/Rotation.h"

#include <cmath>

namespace qvl {

// The order matters: as a rotation the product applies b first, then a. In row-vector matrices
// that is the matrix of b times the matrix of a.
Quaternion_s quaternionMultiply(const Quaternion_s& a, const Quaternion_s& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion_s quaternionNormalise(const Quaternion_s& q) {
  float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length == 0.0f) return q;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// t is not clamped, so values outside [0, 1] extrapolate.
Vector4_s lerp4(const Vector4_s& a, const Vector4_s& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

Matrix44_s matrixFromQuaternion(const Quaternion_s& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  // Starts as the identity, so the fourth row and column need no writing.
  Matrix44_s r;
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  // The sign of the w terms sets the turning sense. With z = w = √½, a quarter turn about z, row 0
  // becomes (0, 1, 0), so +x goes to +y.
  r.m[0][1] = 2 * (x * y + w * z);
  r.m[0][2] = 2 * (x * z - w * y);
  r.m[1][0] = 2 * (x * y - w * z);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z + w * x);
  r.m[2][0] = 2 * (x * z + w * y);
  r.m[2][1] = 2 * (y * z - w * x);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Quaternion_s quaternionFromMatrix(const Matrix44_s& matrix) {
  const auto& m = matrix.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion_s q;
  // For a rotation matrix 1 + trace is 4w², so w is at least 0.5 here and the division by it is
  // well conditioned. The other branches solve for the largest of x, y and z for the same reason.
  if (trace >= 0) {
    q.w = 0.5f * std::sqrt(1 + trace);
    float k = 0.25f / q.w;
    q.x = (m[1][2] - m[2][1]) * k;
    q.y = (m[2][0] - m[0][2]) * k;
    q.z = (m[0][1] - m[1][0]) * k;
  } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
    // A half turn about x has the diagonal (1, -1, -1) and trace -1; this gives x = 1 and the rest
    // 0.
    q.x = 0.5f * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
    float k = 0.25f / q.x;
    q.y = (m[0][1] + m[1][0]) * k;
    q.z = (m[0][2] + m[2][0]) * k;
    q.w = (m[1][2] - m[2][1]) * k;
  } else if (m[1][1] >= m[2][2]) {
    q.y = 0.5f * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
    float k = 0.25f / q.y;
    q.x = (m[0][1] + m[1][0]) * k;
    q.z = (m[1][2] + m[2][1]) * k;
    q.w = (m[2][0] - m[0][2]) * k;
  } else {
    q.z = 0.5f * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
    float k = 0.25f / q.z;
    q.x = (m[0][2] + m[2][0]) * k;
    q.y = (m[1][2] + m[2][1]) * k;
    q.w = (m[0][1] - m[1][0]) * k;
  }
  return q;
}

// Rodrigues' formula laid out for row vectors. The axis is used as given, so one that is not of
// unit length yields a matrix that is no pure rotation.
Matrix44_s rotationAboutAxis(const Vector3_s& axis, float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  float t = 1 - c;
  float x = axis.x, y = axis.y, z = axis.z;
  Matrix44_s r;
  r.m[0][0] = c + t * x * x;
  r.m[0][1] = t * x * y + s * z;
  r.m[0][2] = t * x * z - s * y;
  r.m[1][0] = t * x * y - s * z;
  r.m[1][1] = c + t * y * y;
  r.m[1][2] = t * y * z + s * x;
  r.m[2][0] = t * x * z + s * y;
  r.m[2][1] = t * y * z - s * x;
  r.m[2][2] = c + t * z * z;
  return r;
}

}  // namespace qvl
