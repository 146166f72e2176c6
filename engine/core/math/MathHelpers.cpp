/*
 * Solves small line and plane problems by finding a parameter t along a segment or ray and turning
 * it into a point. The clipper narrows one interval of t edge by edge, and the crossing functions
 * share one solver whose failure value lies outside [0, 1]. The side-of-line test underlies the
 * quadrilateral test. No state is kept between calls.
 */
#include "engine/core/math/MathHelpers.h"

#include <cmath>

namespace qvl {
namespace {

// An absolute limit. The values compared with it grow with the lengths of the segments or of the
// ray direction, so it is not a pure angle.
constexpr float kParallelLimit = 0.0001f;

bool InUnitRange(float t) {
  return t >= 0.0f && t <= 1.0f;
}

}  // namespace

bool clipLineParameter(float numerator, float denominator, float& tEnter, float& tLeave) {
  // The segment runs parallel to this edge, so no t can change the outcome: a positive numerator
  // means all of it lies outside.
  if (denominator == 0.0f) return !(numerator > 0.0f);
  float t = numerator / denominator;
  if (denominator > 0.0f) {
    if (t > tLeave) return false;
    if (t > tEnter) tEnter = t;
  } else {
    if (t < tEnter) return false;
    if (t < tLeave) tLeave = t;
  }
  return true;
}

// Each edge becomes one constraint on t. For (0, 0) to (10, 0) with left 2 and right 6, the left
// edge raises tEnter to 0.2 and the right edge lowers tLeave to -6 / -10 = 0.6, giving (2, 0) and
// (6, 0) if y = 0 is within bottom and top.
bool clipSegmentToRect(Point2_s& p0, Point2_s& p1, float left, float right, float top,
                       float bottom) {
  float tEnter = 0.0f;
  float tLeave = 1.0f;
  float dx = p1.x - p0.x;
  float dy = p1.y - p0.y;
  if (!clipLineParameter(left - p0.x, dx, tEnter, tLeave)) return false;
  if (!clipLineParameter(p0.x - right, -dx, tEnter, tLeave)) return false;
  if (!clipLineParameter(bottom - p0.y, dy, tEnter, tLeave)) return false;
  if (!clipLineParameter(p0.y - top, -dy, tEnter, tLeave)) return false;
  // Both ends are computed from the old p0, which the next line overwrites.
  Point2_s start = p0;
  p0 = {start.x + tEnter * dx, start.y + tEnter * dy};
  p1 = {start.x + tLeave * dx, start.y + tLeave * dy};
  return true;
}

float segmentCrossingParameter(const Point2_s& a, const Point2_s& b, const Point2_s& c,
                               const Point2_s& d) {
  float f = (b.y - a.y) * (c.x - d.x) + (b.x - a.x) * (d.y - c.y);
  // f is the cross product of the two directions. The negated test also turns not-a-number into no
  // crossing.
  if (!(std::fabs(f) >= kParallelLimit)) return kNoCrossing;
  // t runs along a→b and u along c→d; both must be in range. For (0, 0)–(2, 0) and (1, -1)–(1, 1),
  // f is 4 and t and u are both 0.5.
  float t = ((d.y - c.y) * (c.x - a.x) + (c.x - d.x) * (c.y - a.y)) / f;
  float u = ((b.y - a.y) * (c.x - a.x) + (c.y - a.y) * (a.x - b.x)) / f;
  return InUnitRange(t) && InUnitRange(u) ? t : kNoCrossing;
}

bool intersectSegments2D(const Point2_s& a, const Point2_s& b, const Point2_s& c, const Point2_s& d,
                         Point2_s& point) {
  float t = segmentCrossingParameter(a, b, c, d);
  if (!InUnitRange(t)) return false;
  point = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  return true;
}

float sideOfLine2D(const Point2_s& p, const Point2_s& b, const Point2_s& a) {
  return (b.y - a.y) * (p.x - a.x) - (p.y - a.y) * (b.x - a.x);
}

float pointInQuad2D(const Point2_s& p, const Point2_s& q0, const Point2_s& q1, const Point2_s& q2,
                    const Point2_s& q3) {
  const float sides[4] = {sideOfLine2D(p, q0, q1), sideOfLine2D(p, q1, q2), sideOfLine2D(p, q2, q3),
                          sideOfLine2D(p, q3, q0)};
  // A point inside a convex quadrilateral is on the same side of all four edges, and the winding
  // decides which sign that is. Mixed signs mean outside.
  int negative = 0;
  for (float side : sides) negative += side < 0.0f ? 1 : 0;
  return negative == 0 || negative == 4 ? 1.0f : 0.0f;
}

void makeLine2D(Line2D& line, const Point2_s& p0, const Point2_s& p1) {
  float dx = p1.x - p0.x;
  float dy = p1.y - p0.y;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) {
    // Two equal points give no line; the zero line is a clear answer where a
    // division by zero would give not-a-number.
    line = {};
    return;
  }
  // The direction turned a quarter left and scaled to length 1. From (0, 1) to (2, 1) this gives
  // (0, 1, -1), so the point (0, 3) is at distance 2.
  line.a = -dy / length;
  line.b = dx / length;
  line.c = -(p0.y * line.b + p0.x * line.a);
}

bool intersectRayPlane(const Vector3_s& origin, const Vector3_s& direction, float distance,
                       const Vector3_s& normal, Vector3_s& point) {
  float g = dot(direction, normal);
  if (!(std::fabs(g) > kParallelLimit)) return false;
  // t counts in lengths of direction, which need not be a unit vector.
  float t = (distance - dot(normal, origin)) / g;
  if (!(t >= 0.0f)) return false;
  point = {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
  return true;
}

float hexRadiusAtAngle(float angle, float radius) {
  // At angle 0 the sine is about 0.866 and cancels the factor, giving the corner distance radius;
  // at 30° it is 1, giving 0.866 · radius, the middle of the edge.
  return radius / std::sin(angle + 1.0471976f) * 0.866f;
}

}  // namespace qvl
