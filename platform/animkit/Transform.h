// The kit's transform types: a translation, a unit rotation quaternion and a
// per-axis scale, applied to a point as scale, then rotation, then
// translation.
#pragma once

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

Quat multiply(const Quat& a, const Quat& b);
Quat conjugate(const Quat& q);
// q scaled to unit length; a zero quaternion gives the identity.
Quat normalized(const Quat& q);
Vec3 rotate(const Quat& q, const Vec3& v);

// The model transform of a child whose local transform is local under a
// parent whose model transform is parent.
Transform compose(const Transform& parent, const Transform& local);
// The transform that undoes t (exact for uniform scale).
Transform inverse(const Transform& t);
// The transform as a row-vector matrix: rows 0 to 2 the rotated axes times
// their scales, row 3 the translation.
void toRowMatrix(const Transform& t, float (&m)[4][3]);
// Linear blend at fraction f: translation and scale lerped, rotation
// normalised-lerped along the shorter arc.
Transform interpolate(const Transform& a, const Transform& b, float f);

}  // namespace animkit
