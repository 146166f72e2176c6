#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

class RayQuery_c;

// A plane normal·p + d = 0.
struct Plane_s {
  Vector3_s normal;
  float d = 0;
};

// Axis-aligned box given by its minimum and maximum corners.
class Aabb_c {
 public:
  Aabb_c() = default;
  Aabb_c(const Vector3_s& minimum, const Vector3_s& maximum) : m_min(minimum), m_max(maximum) {}

  // Corner i (0..7): bit 2 selects the maximum x, bit 1 the maximum y, bit 0
  // the maximum z; only these three bits of i count.
  Vector3_s GetCorner(int i) const;
  // The four corners of a face, faces 0 = minimum z, 1 = maximum z,
  // 2 = minimum x, 3 = maximum x, 4 = minimum y, 5 = maximum y. False for
  // another face.
  bool GetFaceCorners(int face, Vector3_s corners[4]) const;
  // The plane of a face, numbered 0 = minimum x, 1 = maximum x, 2 = maximum
  // y, 3 = minimum y, 4 = minimum z, 5 = maximum z (not the numbering of
  // GetFaceCorners), with the normal pointing out of the box. False for
  // another face.
  bool GetFacePlane(int face, Plane_s& plane) const;

  // Touching boxes intersect.
  bool Intersects(const Aabb_c& other) const;
  // Edges included.
  bool ContainsPoint(const Vector3_s& point) const;
  // The common part of two intersecting boxes.
  bool Intersection(const Aabb_c& other, Aabb_c& out) const;
  // True when either corner moved by more than a squared distance of 0.001.
  bool Differs(const Aabb_c& other) const;
  // Replaces the box by the box around it transformed by matrix.
  void Transform(const Matrix44_s& matrix);
  // Records the nearest hit of the ray on the faces it can enter through;
  // true when a hit was recorded.
  bool IntersectRay(RayQuery_c& ray) const;

  Vector3_s m_min;
  Vector3_s m_max;
};

}  // namespace qvl
