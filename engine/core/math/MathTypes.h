// The engine's small value types of geometry: 2D points, 3- and 4-vectors,
// quaternions, 3x3 and 4x4 matrices in row-vector form (a point is a row vector
// multiplied from the left; the translation is in the fourth row).
#pragma once

namespace qvl {

struct Point2_s {
  float x = 0;
  float y = 0;
};

struct Vector3_s {
  float x = 0;
  float y = 0;
  float z = 0;
};

struct Vector4_s {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
};

struct Quaternion_s {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;
};

// A 3x3 matrix in row-vector form for 2D points (x, y, 1).
struct Matrix33_s {
  // m[row][column]
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

struct Matrix44_s {
  // m[row][column]
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

inline float dot(const Vector3_s& a, const Vector3_s& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Component-wise maximum and minimum of two vectors.
inline Vector3_s vectorMax(const Vector3_s& a, const Vector3_s& b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
inline Vector3_s vectorMin(const Vector3_s& a, const Vector3_s& b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
// Adds b to a in place.
inline void vectorAdd(Vector3_s& a, const Vector3_s& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
}

}  // namespace qvl
