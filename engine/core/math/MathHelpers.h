// Small 2D and 3D geometric functions: segment crossing and clipping, side of
// line and point in quadrilateral, lines through two points, ray and plane,
// and the edge distance of a regular hexagon. All arithmetic is single
// precision.
#pragma once

#include <limits>

#include "engine/core/math/MathTypes.h"

namespace qvl {

// The line a·x + b·y + c = 0 with (a, b) a unit normal.
struct Line2D {
  float a = 0;
  float b = 0;
  float c = 0;
};

// What segmentCrossingParameter gives for segments that do not cross.
inline constexpr float kNoCrossing = std::numeric_limits<float>::max();

// One Liang–Barsky step: narrows [tEnter, tLeave] by the constraint
// numerator <= t·denominator (for a positive denominator, else >=); false
// when nothing of the segment is left.
bool clipLineParameter(float numerator, float denominator, float& tEnter, float& tLeave);

// Clips the segment p0–p1 to left <= x <= right, bottom <= y <= top (top is
// the greater y). False, with the points unchanged, when nothing is inside.
bool clipSegmentToRect(Point2_s& p0, Point2_s& p1, float left, float right, float top,
                       float bottom);

// The parameter along a→b of the crossing with c→d, or kNoCrossing when the
// segments do not cross (parallel ones included).
float segmentCrossingParameter(const Point2_s& a, const Point2_s& b, const Point2_s& c,
                               const Point2_s& d);

// The crossing point of the segments a–b and c–d, when they cross.
bool intersectSegments2D(const Point2_s& a, const Point2_s& b, const Point2_s& c, const Point2_s& d,
                         Point2_s& point);

// Its sign tells on which side of the line a→b the point p lies; 0 on it.
float sideOfLine2D(const Point2_s& p, const Point2_s& b, const Point2_s& a);

// 1 when p lies inside the quadrilateral q0..q3 (either winding), else 0. A
// point on an edge counts as inside that edge.
float pointInQuad2D(const Point2_s& p, const Point2_s& q0, const Point2_s& q1, const Point2_s& q2,
                    const Point2_s& q3);

// The line through p0 and p1, its normal pointing to the left of p0→p1, so
// that a·x + b·y + c is the signed distance from it. Equal points give the
// zero line (0, 0, 0).
void makeLine2D(Line2D& line, const Point2_s& p0, const Point2_s& p1);

// The point where the ray from origin along direction meets the plane
// normal·p = distance; false when the ray is parallel to it or the plane lies
// behind the origin.
bool intersectRayPlane(const Vector3_s& origin, const Vector3_s& direction, float distance,
                       const Vector3_s& normal, Vector3_s& point);

// Distance from the centre of a regular hexagon of circumradius radius to its
// edge, for an angle in radians from a corner within one 60° sector.
float hexRadiusAtAngle(float angle, float radius);

}  // namespace qvl
