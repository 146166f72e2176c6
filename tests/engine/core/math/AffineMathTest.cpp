/*
 * Checks affine matrices of four rows and three columns, together with their 4x4 forms, inverses
 * and point transforms, and a small integer sort. Points are row vectors: the first three rows
 * hold the rotated axes and the last the translation. Most inputs come from one helper that builds
 * a turn about z plus a shift. Inverses are judged by multiplying back to the identity, which a
 * default-constructed matrix represents.
 */
#include "engine/core/math/AffineMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvl {
namespace {

constexpr float kHalfPi = 1.5707964f;

// Sets only the entries that a turn about z changes and relies on the identity defaults for the
// rest, such as m[2][2] = 1. A positive quarter turn takes (1, 0, 0) to (0, 1, 0).
AffineMatrix_s rotationZ(float angle, float tx, float ty, float tz) {
  AffineMatrix_s a;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  a.m[0][0] = c;
  a.m[0][1] = s;
  a.m[1][0] = -s;
  a.m[1][1] = c;
  a.m[3][0] = tx;
  a.m[3][1] = ty;
  a.m[3][2] = tz;
  return a;
}

void expectNear(const AffineMatrix_s& a, const AffineMatrix_s& b) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5) << r << "," << c;
  }
}

TEST(AffineMathTest, InversesUndoTheMatrix) {
  const AffineMatrix_s rigid = rotationZ(0.7f, 1.0f, -2.0f, 3.0f);
  // Changing one entry of the turned axes and the z scale makes the rows no longer unit length, so
  // only the general inverse is used on this matrix.
  AffineMatrix_s scaled = rigid;
  scaled.m[0][0] *= 2.0f;
  scaled.m[2][2] = 0.5f;
  for (const AffineMatrix_s& inverse : {invertOrthonormalAffine(rigid), invertAffine(rigid)}) {
    AffineMatrix_s product;
    // The result is the middle argument, between the two factors.
    multiplyAffine(rigid, product, inverse);
    expectNear(product, AffineMatrix_s{});
  }
  AffineMatrix_s product;
  multiplyAffine(invertAffine(scaled), product, scaled);
  expectNear(product, AffineMatrix_s{});
}

TEST(AffineMathTest, ProductsInRowVectorOrder) {
  // Rotate a quarter turn, then translate: (1, 0, 0) goes to (0, 1, 0) and
  // then to (5, 1, 0).
  const AffineMatrix_s rotate = rotationZ(1.5707964f, 0, 0, 0);
  const AffineMatrix_s translate = rotationZ(0.0f, 5, 0, 0);
  AffineMatrix_s both;
  // The third argument is applied first and the first argument last. Swapping them would turn the
  // shift too, and the point would end at (0, 6, 0).
  multiplyAffine(translate, both, rotate);
  const Vector4_s p = transformPoint4({1, 0, 0}, expandAffineToMatrix44(both));
  EXPECT_NEAR(p.x, 5.0f, 1e-6);
  EXPECT_NEAR(p.y, 1.0f, 1e-6);
  EXPECT_NEAR(p.w, 1.0f, 1e-6);

  Matrix44_s scale;
  scale.m[0][0] = 2.0f;
  scale.m[3][3] = 3.0f;
  const Matrix44_s m = multiplyAffineByMatrix44(translate, scale);
  // The affine matrix acts first here, so its shift is scaled as well: 5 * 2 = 10.
  EXPECT_FLOAT_EQ(m.m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(m.m[3][3], 3.0f);

  AffineMatrix_s keep = translate;
  const float rotation[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  // Replaces the upper three rows and leaves the shift of 5 in place.
  setAffineRotation(keep, rotation);
  EXPECT_FLOAT_EQ(keep.m[0][1], 1.0f);
  EXPECT_FLOAT_EQ(keep.m[3][0], 5.0f);

  // Back from 4x4 form, the fourth column dropped.
  expectNear(affineFromMatrix44(expandAffineToMatrix44(both)), both);
}

TEST(AffineMathTest, InsertionSort) {
  // Contains a duplicate and the largest unsigned value, which a signed comparison would put first
  // as -1.
  std::uint32_t values[] = {5, 1, 4, 1, 0xFFFFFFFFu, 0};
  insertionSortU32(values, 6);
  const std::uint32_t sorted[] = {0, 1, 1, 4, 5, 0xFFFFFFFFu};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], sorted[i]);
}

TEST(AffineMath, AFourByFourInverseUndoesTheMatrixAndASingularOneIsRefused) {
  Matrix44_s m = multiplyAffineByMatrix44(rotationZ(0.7f, 3, -2, 5), Matrix44_s());
  // Filling the fourth column makes the matrix projective, so an inverse that assumed the affine
  // column 0, 0, 0, 1 would not pass.
  m.m[0][3] = 0.25f;
  m.m[2][3] = 1.0f;
  m.m[3][3] = 0.0f;
  Matrix44_s inverse;
  ASSERT_TRUE(invertMatrix44(m, inverse));
  const Matrix44_s product = multiplyMatrix44(m, inverse);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(product.m[row][column], row == column ? 1.0f : 0.0f, 1e-5f);
  }
  Matrix44_s singular;
  // This clears the third row entirely, so the determinant is 0. The 7 written below shows that a
  // refusal leaves the output alone.
  singular.m[2][2] = 0.0f;
  Matrix44_s untouched;
  untouched.m[0][1] = 7.0f;
  EXPECT_FALSE(invertMatrix44(singular, untouched));
  EXPECT_EQ(untouched.m[0][1], 7.0f);
}

TEST(AffineMath, TransformPointAffineAddsTheScaledRowsToTheTranslation) {
  const Vector3_s p = transformPointAffine(rotationZ(kHalfPi, 10, 20, 30), {1, 2, 3});
  // The quarter turn takes (1, 2) to (-2, 1) and keeps z = 3; the shift is added afterwards.
  EXPECT_NEAR(p.x, 10 - 2, 1e-5f);
  EXPECT_NEAR(p.y, 20 + 1, 1e-5f);
  EXPECT_NEAR(p.z, 30 + 3, 1e-5f);
}

}  // namespace
}  // namespace qvl
