#include "engine/core/math/ViewMath.h"

#include <cmath>

namespace qvl {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// angle reduced modulo 2π into [−π, π].
float ReduceAngle(float angle) {
  float reduced = std::fmod(angle, kTwoPi);
  if (reduced > kPi) reduced -= kTwoPi;
  if (reduced < -kPi) reduced += kTwoPi;
  return reduced;
}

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
  float q = farPlane > 0 ? farPlane / (farPlane - nearPlane) : 1.0f;
  Matrix44_s r = ZeroMatrix();
  r.m[0][0] = xs;
  r.m[1][1] = ys;
  r.m[2][2] = q;
  r.m[2][3] = 1;
  r.m[3][2] = -nearPlane * q;
  return r;
}

Matrix44_s makeOrthoMatrix(float width, float height, float nearPlane, float farPlane) {
  Matrix44_s r = ZeroMatrix();
  r.m[0][0] = 2 / width;
  r.m[1][1] = 2 / height;
  r.m[2][2] = 1 / (farPlane - nearPlane);
  r.m[3][2] = -nearPlane / (farPlane - nearPlane);
  r.m[3][3] = 1;
  return r;
}

Vector3_s directionFromYawPitch(float yaw, float pitch) {
  Vector3_s d{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  float length = std::sqrt(dot(d, d));
  return {d.x / length, d.y / length, d.z / length};
}

YawPitch_s yawPitchFromDirection(const Vector3_s& d) {
  YawPitch_s angles;
  float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  if (horizontal > 0) {
    float z = d.z / horizontal;
    z = z < -1 ? -1 : (z > 1 ? 1 : z);
    angles.yaw = std::acos(z);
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
  return {-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)), std::atan2(d.x, d.z), 0};
}

float shortestAngleDifference(float a, float b) {
  if (std::fabs(b - a) > kTwoPi) {
    a = ReduceAngle(a);
    b = ReduceAngle(b);
  }
  float e = a < b ? b - kTwoPi - a : b - a;
  float f = a < b ? b - a : b + kTwoPi - a;
  return -e > f ? f : e;
}

}  // namespace qvl
