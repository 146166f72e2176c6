/*
 * Builds projection matrices, turns screen points into world rays, and converts between directions
 * and angles. Depth runs from 0 at the near plane to 1 at the far plane, and unprojectScreenPoint
 * relies on that when it picks two depths and maps them back through the inverse projection and
 * the camera matrix. The angle functions clamp or reduce their inputs so that rounding does not
 * push them out of range.
 */
#include "engine/core/math/ViewMath.h"

#include <cmath>

namespace qvl {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// angle reduced modulo 2π into [−π, π].
float ReduceAngle(float angle) {
  // fmod keeps the sign and stays within one turn of zero, so a single correction is enough: 4
  // becomes about -2.283.
  float reduced = std::fmod(angle, kTwoPi);
  if (reduced > kPi) reduced -= kTwoPi;
  if (reduced < -kPi) reduced += kTwoPi;
  return reduced;
}

// A default matrix is the identity, whose ones would otherwise remain in the projections, such as
// m[3][3] in the perspective one.
Matrix44_s ZeroMatrix() {
  Matrix44_s zero;
  for (auto& row : zero.m)
    for (float& value : row) value = 0;
  return zero;
}

}  // namespace

Matrix44_s makePerspectiveFovMatrix(float fieldOfView, float aspect, float nearPlane,
                                    float farPlane) {
  float ys = std::cos(fieldOfView / 2) / std::sin(fieldOfView / 2);
  float xs = ys / aspect;
  // Depth after the division by w is q · (1 - near / z): 0 at the near plane and 1 at the far
  // plane. With q = 1 it only approaches 1 as z grows.
  float q = farPlane > 0 ? farPlane / (farPlane - nearPlane) : 1.0f;
  Matrix44_s r = ZeroMatrix();
  r.m[0][0] = xs;
  r.m[1][1] = ys;
  r.m[2][2] = q;
  // Copies the camera-space z into w, which makes the later division shrink distant things.
  r.m[2][3] = 1;
  r.m[3][2] = -nearPlane * q;
  return r;
}

Matrix44_s makeOrthoMatrix(float width, float height, float nearPlane, float farPlane) {
  Matrix44_s r = ZeroMatrix();
  r.m[0][0] = 2 / width;
  r.m[1][1] = 2 / height;
  // w stays 1, so depth is linear in z here, unlike in the perspective matrix.
  r.m[2][2] = 1 / (farPlane - nearPlane);
  r.m[3][2] = -nearPlane / (farPlane - nearPlane);
  r.m[3][3] = 1;
  return r;
}

bool unprojectScreenPoint(const Point2_s& screen, const Point2_s& viewportSize,
                          const Matrix44_s& cameraWorld, const Matrix44_s& projection,
                          Vector3_s& origin, Vector3_s& direction) {
  if (!(viewportSize.x > 0) || !(viewportSize.y > 0)) return false;
  // Clip space back to the camera's space, then into the world.
  Matrix44_s toCamera;
  if (!invertMatrix44(projection, toCamera)) return false;
  const Matrix44_s toWorld = multiplyMatrix44(toCamera, cameraWorld);
  // Pixels become clip coordinates in [-1, 1], with y flipped because the screen counts downwards.
  // In an 800 by 600 viewport (400, 150) gives (0, 0.5).
  const float x = screen.x / viewportSize.x * 2 - 1;
  const float y = 1 - screen.y / viewportSize.y * 2;
  // The points of the ray at depth 0 (the near plane) and at depth 0.5,
  // which lies at a finite distance for an infinite far plane too.
  Vector3_s points[2];
  const float depths[2] = {0.0f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    const float in[4] = {x, y, depths[i], 1.0f};
    float out[4];
    for (int column = 0; column < 4; ++column) {
      out[column] = in[0] * toWorld.m[0][column] + in[1] * toWorld.m[1][column] +
                    in[2] * toWorld.m[2][column] + in[3] * toWorld.m[3][column];
    }
    // A point with w = 0 has no finite position; the negated test catches not-a-number as well.
    if (!(std::fabs(out[3]) > 0)) return false;
    points[i] = {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
  }
  Vector3_s d{points[1].x - points[0].x, points[1].y - points[0].y, points[1].z - points[0].z};
  const float length = std::sqrt(dot(d, d));
  if (!(length > 0)) return false;
  origin = points[0];
  direction = {d.x / length, d.y / length, d.z / length};
  return true;
}

Vector3_s directionFromYawPitch(float yaw, float pitch) {
  Vector3_s d{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  // The length is 1 in exact arithmetic; dividing by it removes rounding error.
  float length = std::sqrt(dot(d, d));
  return {d.x / length, d.y / length, d.z / length};
}

YawPitch_s yawPitchFromDirection(const Vector3_s& d) {
  YawPitch_s angles;
  float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  if (horizontal > 0) {
    float z = d.z / horizontal;
    // Rounding can carry the quotient just past ±1, where acos would give not-a-number.
    z = z < -1 ? -1 : (z > 1 ? 1 : z);
    angles.yaw = std::acos(z);
    // acos yields only 0 to π, so the sign of x tells the two sides apart.
    if (d.x < 0) angles.yaw = -angles.yaw;
  }
  float length = std::sqrt(dot(d, d));
  if (length > 0) {
    float sine = d.y / length;
    angles.pitch = std::asin(sine < -1 ? -1 : (sine > 1 ? 1 : sine));
  }
  return angles;
}

Vector3_s eulerFromDirection(const Vector3_s& d) {
  // The first angle is negated because a positive turn about x takes +z toward -y in this
  // row-vector convention.
  return {-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)), std::atan2(d.x, d.z), 0};
}

float shortestAngleDifference(float a, float b) {
  // Up to one full turn apart, the two candidates below already include the shortest turn; beyond
  // that both angles are reduced first.
  if (std::fabs(b - a) > kTwoPi) {
    a = ReduceAngle(a);
    b = ReduceAngle(b);
  }
  // e is the turn in the negative direction and f the one in the positive. From 0.1 to 6.2, e is
  // about -0.183 and f is 6.1, so e is returned.
  float e = a < b ? b - kTwoPi - a : b - a;
  float f = a < b ? b - a : b + kTwoPi - a;
  return -e > f ? f : e;
}

}  // namespace qvl
