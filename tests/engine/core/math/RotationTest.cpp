/*
 * Checks quaternion and matrix rotation functions against hand-worked values and against each
 * other. AxisAngle builds input quaternions, which are turned into matrices, compared element by
 * element with the axis-angle matrix, or converted back to quaternions. Comparisons use small
 * tolerances wherever sine, cosine or square roots bring in rounding.
 */
#include "engine/core/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qvl::Matrix44_s;
using qvl::Quaternion_s;

constexpr float kHalfPi = 1.5707964f;

void ExpectMatrixNear(const Matrix44_s& a, const Matrix44_s& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
}

// The axis must have unit length, or the result is not a unit quaternion. The half angle is part
// of the quaternion form: a quarter turn about y gives (0, 0.7071, 0, 0.7071).
Quaternion_s AxisAngle(float x, float y, float z, float angle) {
  float s = std::sin(angle / 2);
  return {x * s, y * s, z * s, std::cos(angle / 2)};
}

TEST(Quaternion, ProductComposesRotations) {
  const Quaternion_s i{1, 0, 0, 0}, j{0, 1, 0, 0}, k{0, 0, 1, 0};
  // i * j gives +k and j * i gives -k, so the pair pins down the operand order.
  Quaternion_s ij = qvl::quaternionMultiply(i, j);
  EXPECT_EQ(ij.z, 1);
  EXPECT_EQ(ij.w, 0);
  Quaternion_s ji = qvl::quaternionMultiply(j, i);
  EXPECT_EQ(ji.z, -1);
  Quaternion_s kk = qvl::quaternionMultiply(k, k);
  EXPECT_EQ(kk.w, -1);
  Quaternion_s identity;
  Quaternion_s q = AxisAngle(0, 1, 0, 0.7f);
  Quaternion_s same = qvl::quaternionMultiply(identity, q);
  EXPECT_FLOAT_EQ(same.y, q.y);
  EXPECT_FLOAT_EQ(same.w, q.w);
}

TEST(Quaternion, NormaliseGivesUnitLength) {
  // The length is sqrt(1 + 4 + 4 + 16) = 5, hence 1/5 and 4/5.
  Quaternion_s q = qvl::quaternionNormalise({1, 2, 2, 4});
  EXPECT_FLOAT_EQ(q.x, 0.2f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  // Dividing by the zero length would give NaN; the zero quaternion has to come back as zeros.
  Quaternion_s zero = qvl::quaternionNormalise({0, 0, 0, 0});
  EXPECT_EQ(zero.w, 0);
  EXPECT_FALSE(std::isnan(zero.x));
}

TEST(Quaternion, Lerp4) {
  qvl::Vector4_s v = qvl::lerp4({0, 1, 2, 3}, {4, 5, 6, 7}, 0.25f);
  EXPECT_FLOAT_EQ(v.x, 1);
  EXPECT_FLOAT_EQ(v.w, 4);
}

TEST(RotationMatrix, MatchesRotationAboutAxis) {
  const float axes[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0, 0.8f}};
  for (const auto& a : axes) {
    for (float angle : {0.3f, kHalfPi, 2.5f, -1.2f}) {
      Matrix44_s fromQuaternion = qvl::matrixFromQuaternion(AxisAngle(a[0], a[1], a[2], angle));
      ExpectMatrixNear(fromQuaternion, qvl::rotationAboutAxis({a[0], a[1], a[2]}, angle));
    }
  }
  // A quarter turn about y takes +x (a row vector) to −z.
  Matrix44_s turn = qvl::rotationAboutAxis({0, 1, 0}, kHalfPi);
  EXPECT_NEAR(turn.m[0][0], 0, 1e-6f);
  EXPECT_NEAR(turn.m[0][2], -1, 1e-6f);
  EXPECT_EQ(turn.m[3][3], 1);
  EXPECT_EQ(turn.m[3][0], 0);
}

TEST(RotationMatrix, QuaternionRoundTripOnEveryBranch) {
  // Small angles take the trace branch; half turns about each axis take the
  // branch of that axis's diagonal element.
  const Quaternion_s cases[] = {
      AxisAngle(0, 1, 0, 0.4f), AxisAngle(1, 0, 0, 3.0f),       AxisAngle(0, 1, 0, 3.0f),
      AxisAngle(0, 0, 1, 3.0f), AxisAngle(0.6f, 0.8f, 0, 2.9f), AxisAngle(0, 0.6f, 0.8f, 3.1f),
  };
  for (const Quaternion_s& q : cases) {
    // A half turn has w near 0, where recovering the other components by dividing by w would lose
    // precision.
    Quaternion_s back = qvl::quaternionFromMatrix(qvl::matrixFromQuaternion(q));
    // q and −q are the same rotation.
    float sign = back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * back.x, q.x, 1e-5f);
    EXPECT_NEAR(sign * back.y, q.y, 1e-5f);
    EXPECT_NEAR(sign * back.z, q.z, 1e-5f);
    EXPECT_NEAR(sign * back.w, q.w, 1e-5f);
  }
}

}  // namespace
