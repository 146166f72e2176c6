// qvl::SectionCapBuilder_c: collects the outline that a slice cuts through a
// mesh, in the plane's own 2D coordinates snapped to a grid, joins its
// segments into closed loops and triangulates them into the flat cap that
// closes the cut.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/EarClipper.h"

namespace qvl {

// The plane a x + b y + c z + d = 0; the kept side is where the sum is 0 or
// less.
struct SlicePlane_s {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

  float Distance(const Vector3_s& p) const { return a * p.x + b * p.y + c * p.z + d; }
  // A zero normal gives no plane: nothing is sliced by it.
  bool HasNormal() const { return a != 0.0f || b != 0.0f || c != 0.0f; }
};

// One vertex of the cap, in the layout of "+PositionNormalTangentTexCoord".
struct CapVertex_s {
  Vector3_s position;
  Vector3_s normal;
  Vector3_s tangent;
  float texCoord[2] = {0.0f, 0.0f};
};
static_assert(sizeof(CapVertex_s) == 44, "the cap's vertex stride");

class SectionCapBuilder_c {
 public:
  // Stores the plane and the grid step and builds the plane's axes, u
  // across the normal and v = n x u, so that u x v is the normal: the
  // outline a slice cuts through a mesh whose faces wind clockwise seen from
  // outside then runs counter-clockwise in (u, v), and the cap's triangles
  // face out of the cut. Both lists are emptied.
  void Init(const SlicePlane_s& plane, float gridStep);
  // A position within one grid step of the plane is snapped to the grid and
  // recorded as a segment end (points equal after snapping are one point);
  // the snapped position is returned. Any other position is returned as it
  // is and nothing is recorded.
  Vector3_s AddSectionPoint(const Vector3_s& position);
  // Repeats the last segment index when their count is odd, so that the
  // indices stay paired after a polygon whose crossings were not all near
  // the plane.
  void PairSegments();

  // Joins the segments into loops and triangulates each, appending point
  // index triples. False, with nothing usable, when fewer than three
  // segments (after dropping degenerate ones) or an open outline are left.
  bool BuildCapTriangles(Vector_c<std::uint16_t>& triangles);
  // The cap vertex of the point: on the plane, snapped to the grid, facing
  // along its normal, with texture coordinates of textureScale per unit of
  // plane coordinate.
  CapVertex_s CapVertex(std::int32_t point, float textureScale) const;

  const SlicePlane_s& Plane() const { return m_plane; }
  const Vector3_s& AxisU() const { return m_axisU; }
  const Vector3_s& AxisV() const { return m_axisV; }
  const Vector_c<CapPoint_s>& Points() const { return m_points; }
  const Vector_c<std::uint16_t>& SegmentIndices() const { return m_segmentIndices; }

 private:
  SlicePlane_s m_plane;
  Vector3_s m_axisU;
  Vector3_s m_axisV;
  Vector3_s m_gridScale;
  Vector3_s m_gridInverse;
  Vector_c<CapPoint_s> m_points;
  Vector_c<std::uint16_t> m_segmentIndices;
};

}  // namespace qvl
