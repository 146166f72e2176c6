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

// The far end of the box's extent along the plane normal on one axis.
float furthest(float centre, float half, float along) {
  return along >= 0 ? centre + half : centre - half;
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
  for (int plane = PLANE_LEFT; plane <= PLANE_BOTTOM; ++plane) {
    const Vector4_s& p = m_planes[plane];
    // The box's axes and origin in world space, seen along the plane normal.
    float along[4];
    for (int row = 0; row < 4; ++row) {
      along[row] = p.x * world.m[row][0] + p.y * world.m[row][1] + p.z * world.m[row][2];
    }
    const float distance = along[0] * furthest(centre.x, halfExtents.x, along[0]) +
                           along[1] * furthest(centre.y, halfExtents.y, along[1]) +
                           along[2] * furthest(centre.z, halfExtents.z, along[2]) + along[3] + p.w;
    if (distance < 0) return false;
  }
  return true;
}

}  // namespace qvl
