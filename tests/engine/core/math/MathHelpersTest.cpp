/*
 * Checks small geometry helpers in two and three dimensions, along with ray queries, colour
 * packing and rectangles. Line clipping narrows an interval of the parameter along a segment, and
 * crossing tests give a parameter that turns into a point. Many helpers report success by their
 * return value and write the result through references, so several tests also check what a failed
 * call leaves behind. Table-driven tests list the boundary cases: parallel, touching, degenerate
 * and out of range.
 */
#include "engine/core/math/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/Colour.h"
#include "engine/core/math/RayQuery.h"
#include "engine/core/math/Rectangle.h"

namespace {

using qvl::Point2_s;
using qvl::Vector3_s;

// The quotient of numerator and denominator is a parameter along the line. A positive denominator
// can only raise tEnter, a negative one only lower tLeave. With -0.5 / -1 = 0.5 the end moves from
// 0.8 to 0.5, whereas 0.9 / 1 lies past 0.8 and rejects the line. A zero denominator means
// parallel, and the sign of the numerator decides. A rejected call leaves both values unchanged.
TEST(ClipLineParameter, NarrowsOrRejects) {
  struct Case {
    float numerator, denominator;
    bool result;
    float tEnter, tLeave;
  };
  const Case cases[] = {
      {1, 0, false, 0.2f, 0.8f},      // parallel and outside
      {0, 0, true, 0.2f, 0.8f},       // parallel on the edge
      {-1, 0, true, 0.2f, 0.8f},      // parallel and inside
      {0.5f, 1, true, 0.5f, 0.8f},    // entering later
      {0.1f, 1, true, 0.2f, 0.8f},    // entering earlier changes nothing
      {0.9f, 1, false, 0.2f, 0.8f},   // entering after leaving
      {-0.5f, -1, true, 0.2f, 0.5f},  // leaving earlier
      {-0.1f, -1, false, 0.2f, 0.8f}  // leaving before entering
  };
  for (const Case& c : cases) {
    // The interval is reset for each case, since the call narrows it in place.
    float tEnter = 0.2f, tLeave = 0.8f;
    SCOPED_TRACE(testing::Message() << c.numerator << " / " << c.denominator);
    EXPECT_EQ(qvl::clipLineParameter(c.numerator, c.denominator, tEnter, tLeave), c.result);
    EXPECT_FLOAT_EQ(tEnter, c.tEnter);
    EXPECT_FLOAT_EQ(tLeave, c.tLeave);
  }
}

TEST(ClipSegmentToRect, ClipsToTheUnitSquare) {
  Point2_s p0{-1, 0.5f}, p1{2, 0.5f};
  // The segment is 3 long in x and starts at -1, so it enters at parameter 1/3 and leaves at 2/3.
  // Both ends must be computed from the original points, not from an end already moved.
  ASSERT_TRUE(qvl::clipSegmentToRect(p0, p1, 0, 1, 1, 0));
  EXPECT_FLOAT_EQ(p0.x, 0);
  EXPECT_FLOAT_EQ(p0.y, 0.5f);
  EXPECT_FLOAT_EQ(p1.x, 1);
  EXPECT_FLOAT_EQ(p1.y, 0.5f);

  Point2_s inside0{0.25f, 0.25f}, inside1{0.75f, 0.5f};
  ASSERT_TRUE(qvl::clipSegmentToRect(inside0, inside1, 0, 1, 1, 0));
  EXPECT_FLOAT_EQ(inside0.x, 0.25f);
  EXPECT_FLOAT_EQ(inside1.x, 0.75f);
}

TEST(ClipSegmentToRect, SegmentsOutsideKeepTheirPoints) {
  struct Case {
    Point2_s p0, p1;
  };
  const Case cases[] = {
      {{2, 2}, {3, 3}},     // wholly outside
      {{-1, 2}, {2, 2}},    // parallel to the top edge, above it
      {{-1, -1}, {-1, 2}},  // parallel to the left edge, left of it
      {{-1, 0.5f}, {-3, 0.5f}},
  };
  for (const Case& c : cases) {
    Point2_s p0 = c.p0, p1 = c.p1;
    EXPECT_FALSE(qvl::clipSegmentToRect(p0, p1, 0, 1, 1, 0));
    // Exact comparison is intended: a rejected segment must not be written at all, even if one end
    // was already clipped in the calculation.
    EXPECT_EQ(p0.x, c.p0.x);
    EXPECT_EQ(p0.y, c.p0.y);
    EXPECT_EQ(p1.x, c.p1.x);
    EXPECT_EQ(p1.y, c.p1.y);
  }
}

TEST(SegmentCrossing, ParameterOrNoCrossing) {
  struct Case {
    Point2_s a, b, c, d;
    float expected;
  };
  // A marker value stands for no crossing, so callers compare with it before using the parameter.
  // Real results here run from 0 at a to 1 at b.
  const float none = qvl::kNoCrossing;
  const Case cases[] = {
      {{0, 0}, {2, 0}, {1, -1}, {1, 1}, 0.5f}, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, none},  // parallel
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, none},   // collinear overlap
      {{0, 0}, {2, 0}, {3, -1}, {3, 1}, none},  // beyond the end of a→b
      {{0, 0}, {2, 0}, {1, 1}, {1, 3}, none},   // beyond the end of c→d
      {{0, 0}, {2, 0}, {0, -1}, {0, 1}, 0.0f},  // at the start
      {{0, 0}, {0, 0}, {0, -1}, {0, 1}, none},  // degenerate segment
      {{0, 0}, {4, 4}, {0, 4}, {4, 0}, 0.5f},
  };
  for (const Case& c : cases) {
    float t = qvl::segmentCrossingParameter(c.a, c.b, c.c, c.d);
    EXPECT_FLOAT_EQ(t, c.expected);
    Point2_s point{-9, -9};
    bool crosses = qvl::intersectSegments2D(c.a, c.b, c.c, c.d, point);
    // Both functions must agree on whether there is a crossing. In the last case t = 0.5 along (0,
    // 0) to (4, 4) gives the point (2, 2).
    EXPECT_EQ(crosses, c.expected != none);
    if (crosses) {
      EXPECT_FLOAT_EQ(point.x, c.a.x + c.expected * (c.b.x - c.a.x));
      EXPECT_FLOAT_EQ(point.y, c.a.y + c.expected * (c.b.y - c.a.y));
    } else {
      // The point keeps its -9 when nothing crosses.
      EXPECT_EQ(point.x, -9);
    }
  }
}

TEST(SideOfLine, SignGivesTheSide) {
  Point2_s a{0, 0}, b{1, 0};
  // With y up, points left of a→b are negative.
  EXPECT_EQ(qvl::sideOfLine2D({0.5f, 1}, b, a), -1);
  // The end of the line is passed before its start. As a→b is one unit long, the size of the
  // result equals the distance, here 2.
  EXPECT_EQ(qvl::sideOfLine2D({0.5f, -2}, b, a), 2);
  EXPECT_EQ(qvl::sideOfLine2D({3, 0}, b, a), 0);
}

TEST(PointInQuad, EitherWinding) {
  Point2_s q0{0, 0}, q1{2, 0}, q2{2, 2}, q3{0, 2};
  // The answer is a float, 1 for inside and 0 for outside, not a bool.
  EXPECT_EQ(qvl::pointInQuad2D({1, 1}, q0, q1, q2, q3), 1.0f);
  EXPECT_EQ(qvl::pointInQuad2D({1, 1}, q3, q2, q1, q0), 1.0f);
  EXPECT_EQ(qvl::pointInQuad2D({3, 1}, q0, q1, q2, q3), 0.0f);
  EXPECT_EQ(qvl::pointInQuad2D({3, 1}, q3, q2, q1, q0), 0.0f);
  // An edge point gives 0 for its edge, which counts as not negative: it is
  // inside for one winding only.
  float onEdge = qvl::pointInQuad2D({1, 0}, q0, q1, q2, q3);
  float onEdgeReversed = qvl::pointInQuad2D({1, 0}, q3, q2, q1, q0);
  // The sum demands that exactly one winding accepts the point, without fixing which one.
  EXPECT_EQ(onEdge + onEdgeReversed, 1.0f);
}

TEST(MakeLine2D, UnitNormalToTheLeft) {
  qvl::Line2D line;
  // The direction is (3, 4) with length 5, so the left normal is (-0.8, 0.6) and c is 0.2. For
  // (-3, 4) this gives 2.4 + 2.4 + 0.2 = 5.
  qvl::makeLine2D(line, {1, 1}, {4, 5});
  EXPECT_FLOAT_EQ(line.a * line.a + line.b * line.b, 1);
  EXPECT_NEAR(line.a * 1 + line.b * 1 + line.c, 0, 1e-6f);
  EXPECT_NEAR(line.a * 4 + line.b * 5 + line.c, 0, 1e-6f);
  // (-4, 3) from (1, 1) lies to the left at distance 5.
  EXPECT_NEAR(line.a * -3 + line.b * 4 + line.c, 5, 1e-5f);

  // Equal points have no direction. The zeros show that the length is checked before dividing, and
  // a caller can recognise the degenerate line by them.
  qvl::makeLine2D(line, {2, 2}, {2, 2});
  EXPECT_EQ(line.a, 0);
  EXPECT_EQ(line.b, 0);
  EXPECT_EQ(line.c, 0);
}

TEST(IntersectRayPlane, HitsOnlyPlanesAhead) {
  Vector3_s point;
  const Vector3_s up{0, 1, 0};
  // The plane holds the points whose dot product with the normal is 2, that is y = 2. The ray
  // starts at y = 5 and reaches it after 3 units.
  ASSERT_TRUE(qvl::intersectRayPlane({1, 5, 2}, {0, -1, 0}, 2, up, point));
  EXPECT_FLOAT_EQ(point.x, 1);
  EXPECT_FLOAT_EQ(point.y, 2);
  EXPECT_FLOAT_EQ(point.z, 2);
  EXPECT_FALSE(qvl::intersectRayPlane({1, 5, 2}, {1, 0, 0}, 2, up, point));  // parallel
  EXPECT_FALSE(qvl::intersectRayPlane({1, 5, 2}, {0, 1, 0}, 2, up, point));  // behind
  EXPECT_FALSE(qvl::intersectRayPlane({1, 5, 2}, {0, 0, 0}, 2, up, point));  // no direction
}

TEST(RayQuery, KeepsTheNearestHit) {
  // The direction is not normalised, so distances count in multiples of it: a hit at 2 lies at x =
  // 1 + 2 * 2 = 5 and z = 3 - 4 * 2 = -5.
  qvl::RayQuery_c ray({1, 2, 3}, {2, 0, -4}, 100);
  EXPECT_EQ(ray.m_hitDistance, qvl::RayQuery_c::kNoHit);
  EXPECT_FLOAT_EQ(ray.m_inverseDirection.x, 0.5f);
  EXPECT_FLOAT_EQ(ray.m_inverseDirection.z, -0.25f);

  EXPECT_TRUE(ray.RecordHit(2, {0, 0, 1}));
  EXPECT_FLOAT_EQ(ray.m_hitPoint.x, 5);
  EXPECT_FLOAT_EQ(ray.m_hitPoint.z, -5);
  // An equal distance does not replace the hit, so the first one recorded wins a tie.
  EXPECT_FALSE(ray.RecordHit(2, {1, 0, 0}));   // equal distance
  EXPECT_FALSE(ray.RecordHit(3, {1, 0, 0}));   // farther
  EXPECT_FALSE(ray.RecordHit(-1, {1, 0, 0}));  // behind
  // Comparisons with NaN are false, so the test for a valid hit has to be written so that NaN
  // fails it.
  EXPECT_FALSE(ray.RecordHit(std::numeric_limits<float>::quiet_NaN(), {1, 0, 0}));
  // Distance 0, with the origin on the surface, still counts as a hit.
  EXPECT_TRUE(ray.RecordHit(0, {0, 1, 0}));
  EXPECT_EQ(ray.m_hitDistance, 0);
  EXPECT_EQ(ray.m_hitNormal.y, 1);
  EXPECT_FLOAT_EQ(ray.m_hitPoint.x, 1);
}

TEST(HexRadiusAtAngle, CornerAndEdgeMiddle) {
  // Angle 0 points at a corner, where the radius equals the size; 0.5236 is about 30 degrees, the
  // middle of an edge, where it drops to 8.66. The next check is looser because the factor 0.866
  // is rounded, which gives slightly less than 10.
  EXPECT_NEAR(qvl::hexRadiusAtAngle(0, 10), 10 * 0.866f / std::sin(1.0471976f), 1e-5f);
  EXPECT_NEAR(qvl::hexRadiusAtAngle(0, 10), 10, 1e-3f);
  EXPECT_NEAR(qvl::hexRadiusAtAngle(0.5236f, 10), 8.66f, 1e-3f);
}

TEST(Colour, PacksAsArgb) {
  EXPECT_EQ(qvl::Colour_c(1, 0.5f, 0, 1).ToARGB(), 0xFFFF7F00u);
  EXPECT_EQ(qvl::Colour_c(0, 0, 1, 0).ToARGB(), 0x000000FFu);
  // Out of range: truncated, then cut to the low 8 bits.
  EXPECT_EQ(qvl::Colour_c(2, 0, 0, 0).ToARGB(), 0x00FE0000u);
  // C++ leaves a direct cast of NaN or of a value this large to an integer undefined, so the fixed
  // result of 0 needs handling of its own.
  EXPECT_EQ(qvl::Colour_c(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1e30f).ToARGB(), 0u);
}

TEST(Rectangle, ContainsItsEdges) {
  qvl::Rectangle_c empty;
  // A default rectangle has no size and sits at the origin, which it still contains because edges
  // count.
  EXPECT_TRUE(empty.Contains({0, 0}));
  EXPECT_FALSE(empty.Contains({0.001f, 0}));

  // The arguments are the centre and the full sizes: x runs from 8 to 12 and y from 19 to 21.
  qvl::Rectangle_c rect(10, 20, 4, 2);
  qvl::Rectangle_c copy(rect);
  // Calling through the base reference checks the copy and the overridden Contains together.
  const qvl::Shape_c& shape = copy;
  EXPECT_TRUE(shape.Contains({10, 20}));
  EXPECT_TRUE(shape.Contains({8, 19}));
  EXPECT_TRUE(shape.Contains({12, 21}));
  EXPECT_FALSE(shape.Contains({12.01f, 20}));
  EXPECT_FALSE(shape.Contains({10, 18.9f}));
}

}  // namespace
