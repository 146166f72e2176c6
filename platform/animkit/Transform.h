// The kit's transform types: a translation, a unit rotation quaternion and a
// per-axis scale, applied to a point as scale, then rotation, then
// translation. The small operations are inline: posing a skeleton calls them
// for every bone of every frame.
#pragma once

#include <cmath>

namespace animkit {

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Quat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct Transform {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1.0f, 1.0f, 1.0f};
};

namespace detail {

inline Vec3 lerp(const Vec3& a, const Vec3& b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float reciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

}  // namespace detail

inline Quat multiply(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Quat conjugate(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }

// q scaled to unit length; a zero quaternion gives the identity.
inline Quat normalized(const Quat& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length <= 0.0f || !std::isfinite(length)) return Quat{};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

inline Vec3 rotate(const Quat& q, const Vec3& v) {
  // v + 2w(u x v) + 2u x (u x v), u the vector part of q.
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 uv = detail::cross(u, v);
  const Vec3 uuv = detail::cross(u, uv);
  return {v.x + 2.0f * (q.w * uv.x + uuv.x), v.y + 2.0f * (q.w * uv.y + uuv.y),
          v.z + 2.0f * (q.w * uv.z + uuv.z)};
}

// The model transform of a child whose local transform is local under a
// parent whose model transform is parent.
inline Transform compose(const Transform& parent, const Transform& local) {
  Transform out;
  const Vec3 scaled{local.translation.x * parent.scale.x, local.translation.y * parent.scale.y,
                    local.translation.z * parent.scale.z};
  const Vec3 moved = rotate(parent.rotation, scaled);
  out.translation = {parent.translation.x + moved.x, parent.translation.y + moved.y,
                     parent.translation.z + moved.z};
  out.rotation = multiply(parent.rotation, local.rotation);
  out.scale = {parent.scale.x * local.scale.x, parent.scale.y * local.scale.y,
               parent.scale.z * local.scale.z};
  return out;
}

// The transform that undoes t (exact for uniform scale).
inline Transform inverse(const Transform& t) {
  Transform out;
  out.rotation = conjugate(t.rotation);
  out.scale = {detail::reciprocal(t.scale.x), detail::reciprocal(t.scale.y),
               detail::reciprocal(t.scale.z)};
  const Vec3 back = rotate(out.rotation, {-t.translation.x, -t.translation.y, -t.translation.z});
  out.translation = {back.x * out.scale.x, back.y * out.scale.y, back.z * out.scale.z};
  return out;
}

// The transform as a row-vector matrix: rows 0 to 2 the rotated axes times
// their scales, row 3 the translation.
inline void toRowMatrix(const Transform& t, float (&m)[4][3]) {
  const Quat& q = t.rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Row k is the image of axis k.
  m[0][0] = (1.0f - 2.0f * (yy + zz)) * t.scale.x;
  m[0][1] = 2.0f * (xy + wz) * t.scale.x;
  m[0][2] = 2.0f * (xz - wy) * t.scale.x;
  m[1][0] = 2.0f * (xy - wz) * t.scale.y;
  m[1][1] = (1.0f - 2.0f * (xx + zz)) * t.scale.y;
  m[1][2] = 2.0f * (yz + wx) * t.scale.y;
  m[2][0] = 2.0f * (xz + wy) * t.scale.z;
  m[2][1] = 2.0f * (yz - wx) * t.scale.z;
  m[2][2] = (1.0f - 2.0f * (xx + yy)) * t.scale.z;
  m[3][0] = t.translation.x;
  m[3][1] = t.translation.y;
  m[3][2] = t.translation.z;
}

// Linear blend at fraction f: translation and scale lerped, rotation
// normalised-lerped along the shorter arc.
inline Transform interpolate(const Transform& a, const Transform& b, float f) {
  Transform out;
  out.translation = detail::lerp(a.translation, b.translation, f);
  out.scale = detail::lerp(a.scale, b.scale, f);
  const float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
                    a.rotation.z * b.rotation.z + a.rotation.w * b.rotation.w;
  const float sign = dot < 0.0f ? -1.0f : 1.0f;
  out.rotation = normalized({a.rotation.x + (sign * b.rotation.x - a.rotation.x) * f,
                             a.rotation.y + (sign * b.rotation.y - a.rotation.y) * f,
                             a.rotation.z + (sign * b.rotation.z - a.rotation.z) * f,
                             a.rotation.w + (sign * b.rotation.w - a.rotation.w) * f});
  return out;
}

}  // namespace animkit
