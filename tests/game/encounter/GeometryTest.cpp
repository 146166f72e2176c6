/*
 * Checks the free geometry functions against hand-worked numbers: rectangle and segment overlap,
 * clipping a segment to a rectangle, angles, ramps and projections. There is no fixture or shared
 * state, so each test stands alone. Many cases sit exactly on a boundary, because whether mere
 * touching counts differs from one function to the next.
 */
#include "game/encounter/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Geometry, RectIntersectNeedsPositiveOverlap) {
  RectF a{0, 0, 10, 10};
  // Both rectangles meet at x = 10, so the overlap has no width and counts as none.
  EXPECT_FALSE(rectIntersect(a, {10, 0, 5, 5}));
  RectF b{0, 0, 10, 10};
  // The overlap is written into the first argument: 0 to 10 and 5 to 15 share 5 to 10 on both
  // axes.
  ASSERT_TRUE(rectIntersect(b, {5, 5, 10, 10}));
  EXPECT_FLOAT_EQ(b.x, 5);
  EXPECT_FLOAT_EQ(b.y, 5);
  EXPECT_FLOAT_EQ(b.width, 5);
  EXPECT_FLOAT_EQ(b.height, 5);
}

TEST(Geometry, SegmentsCrossOnlyInsideBoth) {
  EXPECT_TRUE(segmentsCross(0, 0, 2, 2, 0, 2, 2, 0));
  // Sharing the end point (1, 1) is not a crossing, and neither are the parallel segments below.
  EXPECT_FALSE(segmentsCross(0, 0, 1, 1, 1, 1, 2, 0));
  EXPECT_FALSE(segmentsCross(0, 0, 1, 0, 0, 1, 1, 1));
}

TEST(Geometry, SegmentTouchesRectCountsEdgesOnlyWhenInclusive) {
  const RectF r{0, 0, 10, 10};
  EXPECT_TRUE(segmentTouchesRect({2, 2}, {8, 8}, r, false));
  EXPECT_TRUE(segmentTouchesRect({0, 0}, {5, 5}, r, true));
  // Without the inclusive flag a start on the corner is no touch, even though the segment runs on
  // into the interior.
  EXPECT_FALSE(segmentTouchesRect({0, 0}, {5, 5}, r, false));
  EXPECT_TRUE(segmentTouchesRect({-5, 5}, {5, 5}, r, false));
  EXPECT_FALSE(segmentTouchesRect({-5, -5}, {-1, 20}, r, true));
}

TEST(Geometry, SegmentTouchesBoxIncludesEdges) {
  EXPECT_TRUE(segmentTouchesBox(0, 0, 10, 10, -5, 10, 15, 10));
  EXPECT_TRUE(segmentTouchesBox(0, 0, 10, 10, 5, -5, 5, 20));
  EXPECT_FALSE(segmentTouchesBox(0, 0, 10, 10, 11, -5, 11, 20));
  EXPECT_FALSE(segmentTouchesBox(0, 0, 10, 10, -5, -1, 20, -1));
}

TEST(Geometry, TheSlabClipGivesEntryParameterNormalAndPoint) {
  const RectF r{10, 0, 10, 10};
  // t is the fraction of the segment covered at entry. From x = 0 to 30 the face at x = 10 is
  // reached after 10 of 30, so t is 1/3 and the normal points back at the start. A start inside
  // gives t = 0 and a zero normal, and a segment ending at x = 5 stops short and misses.
  const struct {
    Vec2 start, end;
    bool hit;
    float t;
    Vec2 normal;
  } cases[] = {
      {{0, 5}, {30, 5}, true, 1.0f / 3.0f, {-1, 0}},
      {{30, 5}, {0, 5}, true, 1.0f / 3.0f, {1, 0}},
      {{15, -10}, {15, 20}, true, 1.0f / 3.0f, {0, -1}},
      {{15, 5}, {30, 5}, true, 0.0f, {0, 0}},
      {{0, 20}, {30, 20}, false, 0, {}},
      {{0, 5}, {5, 5}, false, 0, {}},
  };
  for (const auto& c : cases) {
    float t = -1;
    Vec2 normal, point;
    ASSERT_EQ(segmentIntersectsRect(r, c.start, c.end, t, normal, point), c.hit) << c.start.x;
    if (!c.hit) continue;
    EXPECT_NEAR(t, c.t, 1e-6f);
    EXPECT_EQ(normal.x, c.normal.x);
    EXPECT_EQ(normal.y, c.normal.y);
    EXPECT_NEAR(point.x, c.start.x + t * (c.end.x - c.start.x), 1e-4f);
  }
}

TEST(Geometry, EntersNearStartComparesBothEnds) {
  const RectF r{40, -5, 20, 10};
  EXPECT_FALSE(segmentEntersNearStart({0, 0}, {100, 0}, r));
  // The rectangle spans x 40 to 60. The same start gives true with the end at 100 and false with
  // the end at 70, so the start alone does not decide.
  EXPECT_TRUE(segmentEntersNearStart({45, 0}, {100, 0}, r));
  EXPECT_FALSE(segmentEntersNearStart({45, 0}, {70, 0}, r));
}

TEST(Geometry, AnglesAndHeadings) {
  // Both 180 and -180 are kept, each with the sign of its input, while 190 wraps to 190 - 360 =
  // -170.
  EXPECT_FLOAT_EQ(normaliseAngle180(540), 180);
  EXPECT_FLOAT_EQ(normaliseAngle180(-540), -180);
  EXPECT_FLOAT_EQ(normaliseAngle180(190), -170);
  EXPECT_FLOAT_EQ(angleBetweenHeadings(170, -170), 20);
  const Vec2 east = headingToVector(90);
  EXPECT_NEAR(east.x, 1, 1e-6);
  EXPECT_NEAR(east.y, 0, 1e-6);
  // Heading 0 points to negative y and 90 to positive x.
  EXPECT_FLOAT_EQ(headingFromXY(0, -1), 0);
  EXPECT_FLOAT_EQ(headingFromXY(-1, 0), -90);
  EXPECT_FLOAT_EQ(headingFromVector({0, 0}), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(normaliseAngle180(nan)));
}

TEST(Geometry, RampsDistancesAndProjections) {
  EXPECT_FLOAT_EQ(linearRamp(5, 5, 10), 0);
  EXPECT_FLOAT_EQ(linearRamp(10, 5, 10), 1);
  EXPECT_FLOAT_EQ(linearRamp(7.5f, 5, 10), 0.5f);
  // One diagonal step of 1.414 plus two straight steps.
  EXPECT_NEAR(octileDistance(0, 0, 3, 1), 3.414f, 1e-5);
  const Vec2 clamped = closestPointOnSegment({0, 0}, {10, 0}, {20, 3}, true);
  const Vec2 free = closestPointOnSegment({0, 0}, {10, 0}, {20, 3}, false);
  EXPECT_FLOAT_EQ(clamped.x, 10);
  EXPECT_FLOAT_EQ(free.x, 20);
  // A segment only 0.001 long is treated as its start point; clamping to the far end would give
  // 1.001.
  const Vec2 tiny = closestPointOnSegment({1, 1}, {1.001f, 1}, {5, 5}, true);
  EXPECT_FLOAT_EQ(tiny.x, 1);
  const Colour4 c = scaleColour({1, 0.5f, 0.25f, 1}, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
}

}  // namespace
