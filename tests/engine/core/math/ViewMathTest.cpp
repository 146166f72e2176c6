/*
 * Checks the view mathematics (projection matrices, screen unprojection, conversions between
 * directions and angles) and the splitting of text into lines. Expected values are worked out by
 * hand from simple inputs such as a 90 degree view, whose half-angle tangent is 1. The tests share
 * only kPi, and each builds its own matrices, vectors or reader.
 */
#include "engine/core/math/ViewMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/io/LineReader.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(ProjectionMatrix, UnprojectingAScreenPointGivesTheRayThroughIt) {
  // A camera at (0, 0, -10) looking along +z with a 90 degree view.
  qvl::Matrix44_s world;
  // Vectors are rows, so the translation sits in the last row.
  world.m[3][2] = -10;
  // The arguments are vertical angle, aspect, near and far; a far distance of 0 asks for an
  // unbounded view. The aspect of 2 matches the 800 by 400 screen used below.
  const qvl::Matrix44_s projection = qvl::makePerspectiveFovMatrix(kPi / 2, 2, 1, 0);
  qvl::Vector3_s origin, direction;
  ASSERT_TRUE(qvl::unprojectScreenPoint({400, 200}, {800, 400}, world, projection, origin,
                                        direction));
  // The ray starts on the near plane, one unit in front of the camera: -10 + 1 = -9.
  EXPECT_NEAR(origin.z, -9, 1e-4f);
  EXPECT_NEAR(direction.z, 1, 1e-5f);
  // The top left corner: x = -aspect, y = +1 at unit depth (y up on screen).
  ASSERT_TRUE(qvl::unprojectScreenPoint({0, 0}, {800, 400}, world, projection, origin,
                                        direction));
  EXPECT_NEAR(direction.x / direction.z, -2, 1e-4f);
  EXPECT_NEAR(direction.y / direction.z, 1, 1e-4f);
  // A screen of zero width has no point to map, so the call reports failure.
  EXPECT_FALSE(qvl::unprojectScreenPoint({0, 0}, {0, 400}, world, projection, origin, direction));
}

TEST(ProjectionMatrix, Perspective) {
  // Depth scale is far / (far - near) = 101 / 100 and the offset is that times -near. The 1 in
  // [2][3] copies view depth into w for the perspective divide.
  qvl::Matrix44_s m = qvl::makePerspectiveFovMatrix(kPi / 2, 2, 1, 101);
  EXPECT_NEAR(m.m[1][1], 1, 1e-6f);
  EXPECT_NEAR(m.m[0][0], 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(m.m[2][2], 101.0f / 100.0f);
  EXPECT_EQ(m.m[2][3], 1);
  EXPECT_FLOAT_EQ(m.m[3][2], -101.0f / 100.0f);
  EXPECT_EQ(m.m[3][3], 0);
  EXPECT_EQ(m.m[0][1], 0);

  // As far grows without bound, far / (far - near) tends to 1 and the offset to -near.
  qvl::Matrix44_s infinite = qvl::makePerspectiveFovMatrix(1, 1, 0.5f, 0);
  EXPECT_EQ(infinite.m[2][2], 1);
  EXPECT_EQ(infinite.m[3][2], -0.5f);
}

TEST(ProjectionMatrix, Ortho) {
  // Width 4 and height 8 give 2/4 and 2/8; depths 1 to 5 give 1/4 and -1/4, mapping near to 0 and
  // far to 1.
  qvl::Matrix44_s m = qvl::makeOrthoMatrix(4, 8, 1, 5);
  EXPECT_EQ(m.m[0][0], 0.5f);
  EXPECT_EQ(m.m[1][1], 0.25f);
  EXPECT_EQ(m.m[2][2], 0.25f);
  EXPECT_EQ(m.m[3][2], -0.25f);
  EXPECT_EQ(m.m[3][3], 1);
  EXPECT_EQ(m.m[2][3], 0);
}

TEST(Directions, YawPitchRoundTrip) {
  for (float yaw : {0.0f, 0.5f, 2.0f, -2.5f}) {
    for (float pitch : {0.0f, 0.4f, -1.0f}) {
      qvl::Vector3_s d = qvl::directionFromYawPitch(yaw, pitch);
      EXPECT_NEAR(qvl::dot(d, d), 1, 1e-5f);
      // The factor 3 shows that the input need not have unit length. Yaws stay within half a turn
      // and pitches short of vertical, so each direction has just one pair of angles.
      qvl::YawPitch_s back = qvl::yawPitchFromDirection({d.x * 3, d.y * 3, d.z * 3});
      EXPECT_NEAR(back.yaw, yaw, 1e-4f);
      EXPECT_NEAR(back.pitch, pitch, 1e-4f);
    }
  }
  qvl::Vector3_s forward = qvl::directionFromYawPitch(0, 0);
  EXPECT_FLOAT_EQ(forward.z, 1);
  qvl::Vector3_s right = qvl::directionFromYawPitch(kPi / 2, 0);
  EXPECT_NEAR(right.x, 1, 1e-6f);
}

TEST(Directions, DegenerateDirectionsGiveFiniteAngles) {
  // Straight up has no horizontal part, so yaw is arbitrary and 0 is expected.
  qvl::YawPitch_s up = qvl::yawPitchFromDirection({0, 2, 0});
  EXPECT_EQ(up.yaw, 0);
  EXPECT_NEAR(up.pitch, kPi / 2, 1e-6f);
  qvl::YawPitch_s zero = qvl::yawPitchFromDirection({0, 0, 0});
  EXPECT_EQ(zero.yaw, 0);
  EXPECT_EQ(zero.pitch, 0);
}

TEST(Directions, EulerFromDirection) {
  qvl::Vector3_s e = qvl::eulerFromDirection({1, 0, 0});
  EXPECT_NEAR(e.x, 0, 1e-6f);
  EXPECT_NEAR(e.y, kPi / 2, 1e-6f);
  EXPECT_EQ(e.z, 0);
  qvl::Vector3_s upward = qvl::eulerFromDirection({0, 1, 1});
  // Looking up gives a negative x angle, the opposite sign to pitch above.
  EXPECT_NEAR(upward.x, -kPi / 4, 1e-6f);
  EXPECT_NEAR(upward.y, 0, 1e-6f);
}

TEST(ShortestAngleDifference, TakesTheSmallerTurn) {
  struct Case {
    float a, b, expected;
  };
  // The result is b - a brought into one turn: 3pi/2 becomes -pi/2, and -2pi + 0.2 becomes 0.2.
  const Case cases[] = {
      {0, 3 * kPi / 2, -kPi / 2},
      {kPi - 0.1f, -kPi + 0.1f, 0.2f},
      {0.5f, 1.0f, 0.5f},
      {1.0f, 0.5f, -0.5f},
      {0, kPi, -kPi},                      // a tie gives the non-positive turn
      {0, 4 * kPi + 0.5f, 0.5f},           // reduced first
      {-6 * kPi, 6 * kPi + 0.25f, 0.25f},  // both reduced
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(qvl::shortestAngleDifference(c.a, c.b), c.expected, 1e-5f) << c.a << " " << c.b;
  }
}

TEST(LineReader, SplitsOnEveryTerminator) {
  qvl::LineReader reader;
  reader.Init("a\r\nb\n\nc");
  qvl::String_c line("untouched");
  // "\r\n" ends one line, not two, and the last line counts although nothing terminates it.
  const char* expected[] = {"a", "b", "", "c"};
  for (const char* text : expected) {
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line.Data(), text);
  }
  EXPECT_FALSE(reader.ReadLine(line));
  // A failed read leaves the caller's string as it was.
  EXPECT_STREQ(line.Data(), "c");
}

TEST(LineReader, LoneCarriageReturnsAndEmptyText) {
  qvl::LineReader reader;
  // Two carriage returns enclose an empty line, while the final newline ends "y" without adding an
  // empty line after it.
  reader.Init("x\r\ry\n");
  qvl::String_c line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_STREQ(line.Data(), "x");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_STREQ(line.Data(), "");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_STREQ(line.Data(), "y");
  EXPECT_FALSE(reader.ReadLine(line));

  reader.Init("");
  EXPECT_FALSE(reader.ReadLine(line));
  reader.Init(nullptr);
  EXPECT_FALSE(reader.ReadLine(line));
  qvl::LineReader fresh;
  EXPECT_FALSE(fresh.ReadLine(line));
}

}  // namespace
