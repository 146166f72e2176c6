#include "engine/graphics/Frustum.h"

#include <cmath>

namespace qvl {

namespace {

Vector4_s column(const Matrix44_s& m, int c) {
  return {m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]};
}

Vector4_s add(const Vector4_s& a, const Vector4_s& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Vector4_s subtract(const Vector4_s& a, const Vector4_s& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

Vector4_s normalisePlane(const Vector4_s& p) {
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  if (length == 0.0f) return p;
  return {p.x / length, p.y / length, p.z / length, p.w / length};
}

}  // namespace

Frustum_c Frustum_c::Build(const Matrix44_s& m) {
  const Vector4_s c0 = column(m, 0);
  const Vector4_s c1 = column(m, 1);
  const Vector4_s c2 = column(m, 2);
  const Vector4_s c3 = column(m, 3);
  Frustum_c frustum;
  frustum.m_planes[PLANE_LEFT] = normalisePlane(add(c3, c0));
  frustum.m_planes[PLANE_RIGHT] = normalisePlane(subtract(c3, c0));
  frustum.m_planes[PLANE_TOP] = normalisePlane(subtract(c3, c1));
  frustum.m_planes[PLANE_BOTTOM] = normalisePlane(add(c3, c1));
  frustum.m_planes[PLANE_NEAR] = normalisePlane(c2);
  frustum.m_planes[PLANE_FAR] = normalisePlane(subtract(c3, c2));
  const Vector4_s* side = frustum.m_planes;
  frustum.m_sides[0] = {side[0].x, side[1].x, side[2].x, side[3].x};
  frustum.m_sides[1] = {side[0].y, side[1].y, side[2].y, side[3].y};
  frustum.m_sides[2] = {side[0].z, side[1].z, side[2].z, side[3].z};
  frustum.m_sides[3] = {side[0].w, side[1].w, side[2].w, side[3].w};
  return frustum;
}

bool Frustum_c::TestBox(const Matrix44_s& world, const Vector3_s& centre,
                        const Vector3_s& halfExtents) const {
  // The four side planes side by side, from their transposed rows, so that
  // each step works on all four at once and no plane's result is branched on
  // before the end.
  const float a[4] = {m_sides[0].x, m_sides[0].y, m_sides[0].z, m_sides[0].w};
  const float b[4] = {m_sides[1].x, m_sides[1].y, m_sides[1].z, m_sides[1].w};
  const float c[4] = {m_sides[2].x, m_sides[2].y, m_sides[2].z, m_sides[2].w};
  float distance[4] = {m_sides[3].x, m_sides[3].y, m_sides[3].z, m_sides[3].w};
  const float position[3] = {centre.x, centre.y, centre.z};
  const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // Each of the box's axes in world space, seen along each normal: the
  // centre counts along it, the half extent towards the normal, so that the
  // distance is that of the corner furthest along the normal.
  for (int row = 0; row < 3; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      const float along =
          a[plane] * world.m[row][0] + b[plane] * world.m[row][1] + c[plane] * world.m[row][2];
      distance[plane] += along * position[row] + std::fabs(along) * half[row];
    }
  }
  // The box's origin.
  bool inside = true;
  for (int plane = 0; plane < 4; ++plane) {
    distance[plane] +=
        a[plane] * world.m[3][0] + b[plane] * world.m[3][1] + c[plane] * world.m[3][2];
    inside &= !(distance[plane] < 0);
  }
  return inside;
}

}  // namespace qvl
