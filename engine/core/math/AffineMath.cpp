/*
 * Inverts, multiplies and converts affine and 4x4 matrices, and sorts small integer arrays. Points
 * are row vectors, so in a product the left matrix acts first and translation sits in row 3.
 * Affine matrices are widened with expandAffineToMatrix44 before a 4x4 product. The matrix
 * products and inverses build their result in a local, so an input may be overwritten with the
 * result.
 */
#include "engine/core/math/AffineMath.h"

#include <cmath>

namespace qvl {

AffineMatrix_s invertAffine(const AffineMatrix_s& a) {
  const float (&m)[4][3] = a.m;
  // These are the cofactors of row 0; they give the determinant and, divided by it, the first
  // column of the inverse.
  const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const float determinant = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  AffineMatrix_s inverse;
  // When this fails, the inverse keeps the identity rotation from its default initialisers. A NaN
  // determinant fails as well.
  if (std::fabs(determinant) > 0.0f) {
    const float s = 1.0f / determinant;
    inverse.m[0][0] = c00 * s;
    inverse.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * s;
    inverse.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * s;
    inverse.m[1][0] = c01 * s;
    inverse.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * s;
    inverse.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * s;
    inverse.m[2][0] = c02 * s;
    inverse.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * s;
    inverse.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * s;
  }
  // From q = p x R + t follows p = q x R^-1 - t x R^-1, so the rotation part must be finished
  // first. A scale of 2 with translation 4 on x gives a scale of 0.5 and a translation of -2.
  for (int column = 0; column < 3; ++column) {
    inverse.m[3][column] = -(m[3][0] * inverse.m[0][column] + m[3][1] * inverse.m[1][column] +
                             m[3][2] * inverse.m[2][column]);
  }
  return inverse;
}

// Transposing inverts only a rotation without scale: a scale of 2 would come back as 2 instead of
// 0.5. Use invertAffine for such matrices.
AffineMatrix_s invertOrthonormalAffine(const AffineMatrix_s& a) {
  AffineMatrix_s inverse;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) inverse.m[row][column] = a.m[column][row];
  }
  for (int column = 0; column < 3; ++column) {
    inverse.m[3][column] = -(a.m[3][0] * inverse.m[0][column] + a.m[3][1] * inverse.m[1][column] +
                             a.m[3][2] * inverse.m[2][column]);
  }
  return inverse;
}

// The fourth column is dropped unchecked, so a projection would be lost.
AffineMatrix_s affineFromMatrix44(const Matrix44_s& m) {
  AffineMatrix_s out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) out.m[row][column] = m.m[row][column];
  }
  return out;
}

Matrix44_s multiplyAffineByMatrix44(const AffineMatrix_s& a, const Matrix44_s& b) {
  return multiplyMatrix44(expandAffineToMatrix44(a), b);
}

Matrix44_s multiplyMatrix44(const Matrix44_s& a, const Matrix44_s& b) {
  Matrix44_s out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float value = 0.0f;
      for (int k = 0; k < 4; ++k) value += a.m[row][k] * b.m[k][column];
      out.m[row][column] = value;
    }
  }
  return out;
}

void setAffineRotation(AffineMatrix_s& a, const float (&rotation)[3][3]) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) a.m[row][column] = rotation[row][column];
  }
}

// The result is not divided by w; with a projective matrix the caller has to do that to get a
// position.
Vector4_s transformPoint4(const Vector3_s& point, const Matrix44_s& m) {
  const float in[4] = {point.x, point.y, point.z, 1.0f};
  float out[4];
  for (int column = 0; column < 4; ++column) {
    out[column] = in[0] * m.m[0][column] + in[1] * m.m[1][column] + in[2] * m.m[2][column] +
                  in[3] * m.m[3][column];
  }
  return {out[0], out[1], out[2], out[3]};
}

bool invertMatrix44(const Matrix44_s& m, Matrix44_s& out) {
  // The 2x2 minors of the upper and the lower two rows.
  const float(&a)[4][4] = m.m;
  // Each s minor pairs with the c minor of the other two columns: s0 takes columns 0 and 1 of the
  // upper rows, c5 columns 2 and 3 of the lower rows. Their signed products sum to the
  // determinant, and the same minors are reused for all sixteen cofactors.
  const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // The negated test also turns away a NaN determinant. Only an exact zero counts as singular, so
  // a nearly singular matrix is inverted with very large entries.
  if (!(std::fabs(determinant) > 0.0f)) return false;
  const float k = 1.0f / determinant;
  // The entries of m are read until the last line of the inverse, so writing straight to out would
  // spoil them if both were the same matrix.
  Matrix44_s r;
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
  out = r;
  return true;
}

// Each value moves left past the larger ones in the sorted part before it: 3, 1, 2 becomes 1, 3, 2
// and then 1, 2, 3. Nearly sorted input takes close to linear time, but the worst case is
// quadratic, so it suits short arrays. A count of 0 or 1 touches nothing.
void insertionSortU32(std::uint32_t* values, std::int32_t count) {
  for (std::int32_t i = 1; i < count; ++i) {
    const std::uint32_t value = values[i];
    std::int32_t j = i;
    for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

}  // namespace qvl
