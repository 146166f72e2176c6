/*
 * Answers plane questions by plain arithmetic on its arguments. Segments meet rectangles in three
 * ways: crossing tests against the four edges, a comparison of y ranges over the shared x range,
 * and a parametric clip that also yields the entry point and normal. The clip narrows one entry
 * and exit interval axis by axis, and segmentEntersNearStart runs it from both ends. Angles are
 * folded into -180 to 180 before they are compared.
 */
#include "game/encounter/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// The sign tests alone would let through an infinite size and a NaN or infinite position. A width
// or height of zero is accepted.
bool RectF::isWellFormed() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
         width >= 0.0f && height >= 0.0f;
}

// R is overwritten even when the result is false, and its size may then be negative: x 0 width 10
// against x 15 width 5 gives x 15 width -5. A caller that still needs R passes a copy, as
// rectsOverlap does.
bool rectIntersect(RectF& r, const RectF& s) {
  const float left = std::max(r.x, s.x);
  const float top = std::max(r.y, s.y);
  const float right = std::min(r.x + r.width, s.x + s.width);
  const float bottom = std::min(r.y + r.height, s.y + s.height);
  r.x = left;
  r.y = top;
  r.width = right - left;
  r.height = bottom - top;
  return r.width > 0.0f && r.height > 0.0f;
}

bool segmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  // The cross product of the two directions. It is zero for parallel segments, overlapping
  // collinear ones and those of no length, so all of these count as not crossing.
  const float denominator = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
  if (denominator == 0.0f) return false;
  // s is the fraction of the way from a to b, t the fraction from c to d.
  const float s = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / denominator;
  const float t = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / denominator;
  return s > 0.0f && s < 1.0f && t > 0.0f && t < 1.0f;
}

bool segmentTouchesRect(Vec2 p, Vec2 q, const RectF& rect, bool inclusive) {
  const float left = rect.x;
  const float top = rect.y;
  const float right = rect.x + rect.width;
  const float bottom = rect.y + rect.height;
  // Both ends beyond the same side rule out contact. The comparisons are strict, so a segment
  // running along an edge goes on to the tests below.
  if ((p.x < left && q.x < left) || (p.x > right && q.x > right) || (p.y < top && q.y < top) ||
      (p.y > bottom && q.y > bottom))
    return false;
  auto inside = [&](Vec2 v) {
    if (inclusive) return v.x >= left && v.x <= right && v.y >= top && v.y <= bottom;
    return v.x > left && v.x < right && v.y > top && v.y < bottom;
  };
  // Only two inside ends settle it here; with one end inside, the edge tests decide.
  if (inside(p) && inside(q)) return true;
  return segmentsCross(p.x, p.y, q.x, q.y, left, top, left, bottom) ||
         segmentsCross(p.x, p.y, q.x, q.y, left, bottom, right, bottom) ||
         segmentsCross(p.x, p.y, q.x, q.y, left, top, right, top) ||
         segmentsCross(p.x, p.y, q.x, q.y, right, top, right, bottom);
}

bool segmentTouchesBox(float left, float top, float right, float bottom, float x0, float y0,
                       float x1, float y1) {
  // The part of the x axis that segment and box share; when it is empty they cannot touch.
  const float xa = std::max(std::min(x0, x1), left);
  const float xb = std::min(std::max(x0, x1), right);
  if (xb < xa) return false;
  float ya;
  float yb;
  // A nearly vertical segment would make the slope divide by almost zero, so its whole y span is
  // used instead.
  if (std::fabs(x1 - x0) <= 1e-7f) {
    ya = y0;
    yb = y1;
  } else {
    const float k = (y1 - y0) / (x1 - x0);
    ya = y0 + k * (xa - x0);
    yb = y0 + k * (xb - x0);
  }
  const float lower = std::min(ya, yb);
  const float upper = std::max(ya, yb);
  // Box 0 to 10 both ways, segment (-10, 0) to (10, 20): x runs 0 to 10, y runs 10 to 20, and 10
  // >= 10 reports the touched corner.
  return std::min(upper, bottom) >= std::max(lower, top);
}

namespace {

// One slab of the clip: the axis from s to e against [near, far].
bool clipAxis(float s, float e, float lo, float hi, float& tEnter, float& tLeave, float& normal,
              bool& entered) {
  // Both axes narrow the same interval, and normal and entered change only when this axis moves
  // the entry later. From -10 to 30 against 0 to 20, the entry is 10/40 = 0.25 with normal -1 and
  // the exit 30/40 = 0.75.
  const float d = e - s;
  if (d > 0.0f) {
    if (s > hi || e < lo) return false;
    if (s < lo) {
      const float t = (lo - s) / d;
      if (t > tEnter) {
        tEnter = t;
        normal = -1.0f;
        entered = true;
      }
    }
    if (e > hi) tLeave = std::min(tLeave, (hi - s) / d);
  } else if (d < 0.0f) {
    if (s < lo || e > hi) return false;
    if (s > hi) {
      const float t = (hi - s) / d;
      if (t > tEnter) {
        tEnter = t;
        normal = 1.0f;
        entered = true;
      }
    }
    if (e < lo) tLeave = std::min(tLeave, (lo - s) / d);
  } else if (s < lo || s > hi) {
    // Without movement on this axis there is no t to compute: the segment is in the slab for its
    // whole length or misses it.
    return false;
  }
  // Equality counts, so a segment that only grazes a corner is a hit.
  return tLeave >= tEnter;
}

}  // namespace

// t, normal and point are written only on a hit; on a miss they keep the caller's values.
bool segmentIntersectsRect(const RectF& rect, Vec2 start, Vec2 end, float& t, Vec2& normal,
                           Vec2& point) {
  float tEnter = 0.0f;
  float tLeave = 1.0f;
  float nx = 0.0f;
  float ny = 0.0f;
  bool enteredX = false;
  bool enteredY = false;
  if (!clipAxis(start.x, end.x, rect.x, rect.x + rect.width, tEnter, tLeave, nx, enteredX))
    return false;
  const float tAfterX = tEnter;
  if (!clipAxis(start.y, end.y, rect.y, rect.y + rect.height, tEnter, tLeave, ny, enteredY))
    return false;
  // The axis whose slab was entered last gives the normal; on a tie x keeps it.
  if (enteredY && tEnter > tAfterX) {
    normal = {0.0f, ny};
  } else if (enteredX) {
    normal = {nx, 0.0f};
  } else {
    normal = {0.0f, 0.0f};
  }
  t = tEnter;
  point = {start.x + tEnter * (end.x - start.x), start.y + tEnter * (end.y - start.y)};
  return true;
}

bool segmentEntersNearStart(Vec2 start, Vec2 end, const RectF& rect) {
  float t = 0.0f;
  Vec2 normal;
  Vec2 p1;
  Vec2 p2;
  // A segment that misses the rectangle is never entered near its start.
  if (!segmentIntersectsRect(rect, start, end, t, normal, p1)) return false;
  if (!segmentIntersectsRect(rect, end, start, t, normal, p2)) return false;
  // Each distance runs from an end to where the rectangle is first met from that end. With 30 and
  // 80 the test is 30 < 60, true; an end inside the rectangle has distance 0.
  const float d1 = std::hypot(start.x - p1.x, start.y - p1.y);
  const float d2 = std::hypot(end.x - p2.x, end.y - p2.y);
  return d1 < d2 - 20.0f;
}

bool rectContainsRect(const RectF& outer, const RectF& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

float normaliseAngle180(float angle) {
  // Adding or subtracting 360 never changes an infinity, so the loops below would not end.
  if (!std::isfinite(angle)) return angle;
  while (angle < -180.0f) angle += 360.0f;
  while (angle > 180.0f) angle -= 360.0f;
  return angle;
}

Vec2 headingToVector(float heading) {
  const float h = heading * kPi / 180.0f;
  return {std::sin(h), -std::cos(h)};
}

Vec2 headingToVectorNormalised(float heading) {
  return headingToVector(normaliseAngle180(heading));
}

float headingFromVector(Vec2 v) {
  // Without this, the negated zero y would make atan2 give 180 degrees for a vector of no length.
  if (v.x == 0.0f && v.y == 0.0f) return 0.0f;
  return std::atan2(v.x, -v.y) * 180.0f / kPi;
}

float headingFromXY(float x, float y) {
  return headingFromVector({x, y});
}

// The result lies in 0 to 180: 170 and -170 differ by 340, and min(340, 20) gives 20.
float angleBetweenHeadings(float a, float b) {
  a = normaliseAngle180(a);
  b = normaliseAngle180(b);
  const float d = std::max(a, b) - std::min(a, b);
  return std::min(d, 360.0f - d);
}

float linearRamp(float value, float low, float high) {
  // These two returns also keep the division from a zero divisor: with low equal to high the ramp
  // becomes a step.
  if (value <= low) return 0.0f;
  if (value >= high) return 1.0f;
  return (value - low) / (high - low);
}

float distanceSquared(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

float distanceBetween(Vec2 a, Vec2 b) {
  return std::sqrt(distanceSquared(a, b));
}

bool rectsOverlap(const RectF& a, const RectF& b) {
  RectF overlap = a;
  return rectIntersect(overlap, b);
}

Vec2 closestPointOnSegment(Vec2 a, Vec2 b, Vec2 p, bool clamp) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSq = dx * dx + dy * dy;
  float t = 0.0f;
  // A segment shorter than about 0.01 is taken as the point a, since t stays 0. Without clamp, t
  // may fall outside 0 to 1 and the point beyond the ends.
  if (lengthSq > 0.0001f) t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq;
  if (clamp) t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + t * dx, a.y + t * dy};
}

float octileDistance(int c0, int r0, int c1, int r1) {
  const int dx = std::abs(c0 - c1);
  const int dy = std::abs(r0 - r1);
  // Diagonal steps cover the shorter difference and straight steps the rest: 3 columns and 5 rows
  // give 3 * 1.414 + 2 = 6.242.
  return static_cast<float>(std::min(dx, dy)) * 1.414f + static_cast<float>(std::abs(dx - dy));
}

Colour4 scaleColour(const Colour4& colour, float factor) {
  return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a * factor};
}

bool rectsTouch(const RectF& a, const RectF& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

int truncToInt(float v) {
  // The bound is the largest float below 2^31, so the cast is always in range. The negated
  // comparison is also true for NaN, which therefore ends here.
  if (!(v > -2147483520.0f)) return std::numeric_limits<int>::min();
  if (!(v < 2147483520.0f)) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
