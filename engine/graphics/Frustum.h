// qvl::Frustum_c: the six planes of a view volume, for culling. A plane
// (a, b, c, d) has a unit normal (a, b, c) pointing inwards: a point is inside
// when a x + b y + c z + d >= 0. The four side planes are also kept
// transposed (the four a values, then the b, c and d values) for the box
// test.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

class Frustum_c {
 public:
  enum Plane_e : int {
    PLANE_LEFT = 0,
    PLANE_RIGHT = 1,
    PLANE_TOP = 2,
    PLANE_BOTTOM = 3,
    PLANE_NEAR = 4,
    PLANE_FAR = 5,
    PLANE_COUNT = 6,
  };

  // The planes of a view-projection matrix with clip depth 0 to 1. A plane
  // without a normal (the far plane of an infinite projection) is kept as it
  // is.
  static Frustum_c Build(const Matrix44_s& viewProjection);

  // False only when the box lies wholly outside one of the four side planes.
  // The box is centre +- halfExtents in the local space of the affine world
  // matrix; near and far are not tested.
  bool TestBox(const Matrix44_s& world, const Vector3_s& centre,
               const Vector3_s& halfExtents) const;

  const Vector4_s& GetPlane(int plane) const { return m_planes[plane]; }
  // Row 0 holds the a values of the side planes, rows 1 to 3 the b, c and d
  // values.
  const Vector4_s& GetSideRow(int row) const { return m_sides[row]; }

 private:
  Vector4_s m_planes[PLANE_COUNT];
  Vector4_s m_sides[4];
};

}  // namespace qvl
