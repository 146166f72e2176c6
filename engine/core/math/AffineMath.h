// Affine matrices (three rotation rows and a translation row, row-vector
// convention: a point p maps to p x M) and their products with 4x4
// matrices, with the small sorting helper the light grid uses.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

namespace qvl {

struct AffineMatrix_s {
  // m[row][column]; row 3 is the translation.
  float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};

// out = other applied first, then a. Inline: posing skeletons calls it for
// every bone of every frame.
inline void multiplyAffine(const AffineMatrix_s& a, AffineMatrix_s& out,
                           const AffineMatrix_s& other) {
  AffineMatrix_s result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      float value = other.m[row][0] * a.m[0][column] + other.m[row][1] * a.m[1][column] +
                    other.m[row][2] * a.m[2][column];
      if (row == 3) value += a.m[3][column];
      result.m[row][column] = value;
    }
  }
  out = result;
}
// The general inverse; a singular matrix gives the identity rotation with
// the negated translation.
AffineMatrix_s invertAffine(const AffineMatrix_s& a);
// The inverse of a matrix whose rotation is orthonormal: the transposed
// rotation, translation -t x R^T.
AffineMatrix_s invertOrthonormalAffine(const AffineMatrix_s& a);
// The 4x4 matrix with the fourth column (0, 0, 0, 1).
inline Matrix44_s expandAffineToMatrix44(const AffineMatrix_s& a) {
  Matrix44_s out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) out.m[row][column] = a.m[row][column];
    out.m[row][3] = row == 3 ? 1.0f : 0.0f;
  }
  return out;
}
// The first three columns of a 4x4 matrix whose fourth is (0, 0, 0, 1).
AffineMatrix_s affineFromMatrix44(const Matrix44_s& m);
// The 4x4 product a x b.
Matrix44_s multiplyAffineByMatrix44(const AffineMatrix_s& a, const Matrix44_s& b);
// The 4x4 product a x b: a applied first.
Matrix44_s multiplyMatrix44(const Matrix44_s& a, const Matrix44_s& b);
// Copies the 3x3 rotation into the matrix, keeping its translation.
void setAffineRotation(AffineMatrix_s& a, const float (&rotation)[3][3]);
// (x, y, z, 1) x m.
Vector4_s transformPoint4(const Vector3_s& point, const Matrix44_s& m);
// p.x row0 + p.y row1 + p.z row2 + row3.
inline Vector3_s transformPointAffine(const AffineMatrix_s& a, const Vector3_s& p) {
  Vector3_s out;
  float* values[3] = {&out.x, &out.y, &out.z};
  for (int column = 0; column < 3; ++column) {
    *values[column] = p.x * a.m[0][column] + p.y * a.m[1][column] + p.z * a.m[2][column] +
                      a.m[3][column];
  }
  return out;
}
// The general inverse of a 4x4 matrix by cofactors; false, leaving out
// alone, when it is singular.
bool invertMatrix44(const Matrix44_s& m, Matrix44_s& out);
// Sorts the values ascending in place.
void insertionSortU32(std::uint32_t* values, std::int32_t count);

}  // namespace qvl
