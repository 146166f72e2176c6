// Small functions of the match plane: rectangle and segment tests shared by the
// world queries, the wall cutting and the line-of-sight code; headings and
// vectors; distances and projections. Headings are degrees, 0 pointing to -y
// and 90 to +x. None of them keeps state.
#pragma once

#include "game/encounter/PlaneTypes.h"

// R becomes the intersection of R and S; true when it has positive width and
// height (rectangles that only touch do not intersect).
bool rectIntersect(RectF& r, const RectF& s);
// True when the segments cross at a point strictly inside both.
bool segmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);
// True when the segment P-Q touches the rectangle; `inclusive` counts end
// points on the rectangle's edges as inside.
bool segmentTouchesRect(Vec2 p, Vec2 q, const RectF& rect, bool inclusive);
// True when the segment touches the box (left, top, right, bottom); edges count.
bool segmentTouchesBox(float left, float top, float right, float bottom, float x0, float y0,
                       float x1, float y1);
// Clips the segment start-end against the rectangle (edges count as inside).
// On entry gives the entry parameter t (0 when the start lies inside), the
// outward normal of the side entered ((0, 0) from inside) and the entry point.
bool segmentIntersectsRect(const RectF& rect, Vec2 start, Vec2 end, float& t, Vec2& normal,
                           Vec2& point);
// True when the rectangle lies more than 20 units nearer the start than the end.
bool segmentEntersNearStart(Vec2 start, Vec2 end, const RectF& rect);
// True when the rectangles overlap or touch (edges count, so a rectangle of
// no width or height can touch another).
bool rectsTouch(const RectF& a, const RectF& b);
// True when `inner` lies wholly inside `outer` (edges count).
bool rectContainsRect(const RectF& outer, const RectF& inner);

float normaliseAngle180(float angle);
Vec2 headingToVector(float heading);
Vec2 headingToVectorNormalised(float heading);
float headingFromVector(Vec2 v);
float headingFromXY(float x, float y);
float angleBetweenHeadings(float a, float b);
float linearRamp(float value, float low, float high);
Vec2 closestPointOnSegment(Vec2 a, Vec2 b, Vec2 p, bool clamp);
float octileDistance(int c0, int r0, int c1, int r1);
float distanceSquared(Vec2 a, Vec2 b);
float distanceBetween(Vec2 a, Vec2 b);
// True when the rectangles share an area (touching is not overlapping).
bool rectsOverlap(const RectF& a, const RectF& b);
Colour4 scaleColour(const Colour4& colour, float factor);
// trunc(v) as an int, held at the int's range instead of overflowing (a
// coordinate from a file may lie anywhere); NaN gives the lowest int.
int truncToInt(float v);
