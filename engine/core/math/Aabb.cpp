/*
 * Answers geometric queries on an axis-aligned box: corners, face planes, overlap, the box around
 * a transformed box, and ray entry. The tests work directly on the minimum and maximum corners,
 * and Intersection relies on Intersects to rule out boxes with no common part. IntersectRay builds
 * on GetFacePlane and ContainsPoint and leaves the bookkeeping of hits to the ray query.
 */
#include "engine/core/math/Aabb.h"

#include <cmath>

#include "engine/core/math/RayQuery.h"

namespace qvl {
namespace {

constexpr float kDifferenceLimit = 0.001f;
// How far past a face the ray's point is checked to lie in the box.
constexpr float kInsideStep = 0.001f;

float SquaredDistance(const Vector3_s& a, const Vector3_s& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

Vector3_s Aabb_c::GetCorner(int i) const {
  // For example, i = 5 is binary 101 and gives maximum x, minimum y, maximum z.
  return {(i & 4) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y, (i & 1) ? m_max.z : m_min.z};
}

// Successive corners share an edge, so the four trace the outline of the face. Opposite faces list
// them in the same order, so seen from outside the box one runs clockwise and the other
// counterclockwise.
bool Aabb_c::GetFaceCorners(int face, Vector3_s corners[4]) const {
  const Vector3_s& lo = m_min;
  const Vector3_s& hi = m_max;
  switch (face) {
    case 0:
    case 1: {
      float z = face == 0 ? lo.z : hi.z;
      corners[0] = {lo.x, lo.y, z};
      corners[1] = {hi.x, lo.y, z};
      corners[2] = {hi.x, hi.y, z};
      corners[3] = {lo.x, hi.y, z};
      return true;
    }
    case 2:
    case 3: {
      float x = face == 2 ? lo.x : hi.x;
      corners[0] = {x, lo.y, lo.z};
      corners[1] = {x, hi.y, lo.z};
      corners[2] = {x, hi.y, hi.z};
      corners[3] = {x, lo.y, hi.z};
      return true;
    }
    case 4:
    case 5: {
      float y = face == 4 ? lo.y : hi.y;
      corners[0] = {lo.x, y, lo.z};
      corners[1] = {hi.x, y, lo.z};
      corners[2] = {hi.x, y, hi.z};
      corners[3] = {lo.x, y, hi.z};
      return true;
    }
    default:
      return false;
  }
}

// With outward normals, points inside the box give negative values. For m_min.x = 2, face 0 is -x
// + 2 = 0, and a point at x = 5 gives -3.
bool Aabb_c::GetFacePlane(int face, Plane_s& plane) const {
  switch (face) {
    case 0:
      plane = {{-1, 0, 0}, m_min.x};
      return true;
    case 1:
      plane = {{1, 0, 0}, -m_max.x};
      return true;
    case 2:
      plane = {{0, 1, 0}, -m_max.y};
      return true;
    case 3:
      plane = {{0, -1, 0}, m_min.y};
      return true;
    case 4:
      plane = {{0, 0, -1}, m_min.z};
      return true;
    case 5:
      plane = {{0, 0, 1}, -m_max.z};
      return true;
    default:
      return false;
  }
}

bool Aabb_c::Intersects(const Aabb_c& other) const {
  return !(m_max.x < other.m_min.x || m_min.x > other.m_max.x || m_max.y < other.m_min.y ||
           m_min.y > other.m_max.y || m_max.z < other.m_min.z || m_min.z > other.m_max.z);
}

bool Aabb_c::ContainsPoint(const Vector3_s& p) const {
  return !(m_max.x < p.x || m_min.x > p.x || m_max.y < p.y || m_min.y > p.y || m_max.z < p.z ||
           m_min.z > p.z);
}

bool Aabb_c::Intersection(const Aabb_c& other, Aabb_c& out) const {
  if (!Intersects(other)) return false;
  // Both corners are computed before the assignment, so out may be one of the two boxes.
  out = {vectorMax(m_min, other.m_min), vectorMin(m_max, other.m_max)};
  return true;
}

bool Aabb_c::Differs(const Aabb_c& other) const {
  // The limit applies to the square: a corner moved by 0.03 gives 0.0009 and does not count, one
  // moved by 0.04 gives 0.0016 and does.
  return SquaredDistance(m_min, other.m_min) > kDifferenceLimit ||
         SquaredDistance(m_max, other.m_max) > kDifferenceLimit;
}

// Transforms the centre as a point and the half sizes by the absolute matrix entries, so that
// terms of opposite sign cannot cancel. A box from -1 to 1 turned 45 degrees about z gets an x
// extent of about 0.707 + 0.707 = 1.414. The fourth column is ignored.
void Aabb_c::Transform(const Matrix44_s& matrix) {
  const auto& m = matrix.m;
  Vector3_s c{(m_min.x + m_max.x) / 2, (m_min.y + m_max.y) / 2, (m_min.z + m_max.z) / 2};
  Vector3_s e{(m_max.x - m_min.x) / 2, (m_max.y - m_min.y) / 2, (m_max.z - m_min.z) / 2};
  Vector3_s centre{c.x * m[0][0] + c.y * m[1][0] + c.z * m[2][0] + m[3][0],
                   c.x * m[0][1] + c.y * m[1][1] + c.z * m[2][1] + m[3][1],
                   c.x * m[0][2] + c.y * m[1][2] + c.z * m[2][2] + m[3][2]};
  Vector3_s extent{e.x * std::fabs(m[0][0]) + e.y * std::fabs(m[1][0]) + e.z * std::fabs(m[2][0]),
                   e.x * std::fabs(m[0][1]) + e.y * std::fabs(m[1][1]) + e.z * std::fabs(m[2][1]),
                   e.x * std::fabs(m[0][2]) + e.y * std::fabs(m[1][2]) + e.z * std::fabs(m[2][2])};
  m_min = {centre.x - extent.x, centre.y - extent.y, centre.z - extent.z};
  m_max = {centre.x + extent.x, centre.y + extent.y, centre.z + extent.z};
}

bool Aabb_c::IntersectRay(RayQuery_c& ray) const {
  const Vector3_s& o = ray.m_origin;
  const Vector3_s& d = ray.m_direction;
  // The faces the ray can enter through.
  const int faces[3] = {d.x >= 0 ? 0 : 1, d.y >= 0 ? 3 : 2, d.z >= 0 ? 4 : 5};
  bool hit = false;
  for (int face : faces) {
    Plane_s plane;
    GetFacePlane(face, plane);
    float t = -(dot(plane.normal, o) + plane.d) / dot(plane.normal, d);
    // Written as a negation so that a NaN distance, from a ray lying in the face's plane, is
    // skipped too. A negative distance means the plane is behind the origin, so a ray starting
    // strictly inside the box records nothing.
    if (!(t >= 0 && t <= ray.m_maxDistance)) continue;
    // The plane extends beyond the face, so a point slightly further along must lie in the box.
    // For a box from 0 to 1 and a ray from (-2, 0.5, 0.5) along +x, t is 2 and the point tested
    // has x = 0.001; starting at y = 3 it would fail.
    float step = t + kInsideStep;
    Vector3_s inside{o.x + d.x * step, o.y + d.y * step, o.z + d.z * step};
    if (!ContainsPoint(inside)) continue;
    if (ray.RecordHit(t, plane.normal)) hit = true;
  }
  return hit;
}

}  // namespace qvl
