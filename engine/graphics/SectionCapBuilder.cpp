/*
 * Turns the points where a plane cuts polygons into a triangulated cap. Init fixes the plane's
 * axes and grid, AddSectionPoint fills the point and index lists as polygons are cut, and
 * PairSegments evens the index list after a polygon. BuildCapTriangles reads that list as directed
 * segments, two indices each, and works on a copy; CapVertex turns a stored (u, v) point back into
 * a position in space.
 */
#include "engine/graphics/SectionCapBuilder.h"

#include <cmath>

namespace qvl {

namespace {

Vector3_s cross(const Vector3_s& a, const Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3_s normalised(const Vector3_s& v) {
  const float length = std::sqrt(dot(v, v));
  // The negated test also catches a NaN length, which then gives a zero vector.
  if (!(length > 0.0f)) return Vector3_s{};
  return {v.x / length, v.y / length, v.z / length};
}

// Rounds to the nearest grid multiple, halves upwards: with a step of 0.25, 0.3 gives floor(1.2 +
// 0.5) * 0.25 = 0.25.
float snap(float value, float scale, float inverse) {
  return std::floor(value * inverse + 0.5f) * scale;
}

}  // namespace

void SectionCapBuilder_c::Init(const SlicePlane_s& plane, float gridStep) {
  m_plane = plane;
  m_gridScale = {gridStep, gridStep, gridStep};
  const float inverse = gridStep != 0.0f ? 1.0f / gridStep : 0.0f;
  m_gridInverse = {inverse, inverse, inverse};
  m_points.RemoveAll();
  m_segmentIndices.RemoveAll();
  const Vector3_s n{plane.a, plane.b, plane.c};
  // The helper axis must not be parallel to n, or the cross product would be zero. For n = (0, 0,
  // 1) this gives u = (0, 1, 0) and v = (-1, 0, 0).
  const Vector3_s h = plane.b != 0.0f || plane.c != 0.0f ? Vector3_s{1.0f, 0.0f, 0.0f}
                                                         : Vector3_s{0.0f, 1.0f, 0.0f};
  m_axisU = normalised(cross(n, h));
  m_axisV = normalised(cross(n, m_axisU));
}

Vector3_s SectionCapBuilder_c::AddSectionPoint(const Vector3_s& position) {
  // With a grid step of 0 nothing is recorded, as no distance is below 0.
  if (!(std::fabs(m_plane.Distance(position)) < m_gridScale.x)) return position;
  const Vector3_s snapped{snap(position.x, m_gridScale.x, m_gridInverse.x),
                          snap(position.y, m_gridScale.y, m_gridInverse.y),
                          snap(position.z, m_gridScale.z, m_gridInverse.z)};
  const CapPoint_s point{dot(m_axisU, snapped), dot(m_axisV, snapped)};
  std::int32_t index = 0;
  while (index < m_points.Count() &&
         !(m_points[index].u == point.u && m_points[index].v == point.v)) {
    ++index;
  }
  // Indices are 16-bit: past that many points no more are recorded.
  if (index > 0xFFFF) return snapped;
  if (index == m_points.Count()) m_points.PushBack(point);
  m_segmentIndices.PushBack(static_cast<std::uint16_t>(index));
  return snapped;
}

void SectionCapBuilder_c::PairSegments() {
  // Indices 0, 1, 2 become 0, 1, 2, 2; the pair (2, 2) is degenerate and BuildCapTriangles drops
  // it.
  if (m_segmentIndices.Count() % 2 != 0) m_segmentIndices.PushBack(m_segmentIndices.Back());
}

bool SectionCapBuilder_c::BuildCapTriangles(Vector_c<std::uint16_t>& triangles) {
  const std::int32_t count = m_segmentIndices.Count();
  if (count <= 2 || count >= 65536) return false;
  // The segments, as pairs; degenerate ones are replaced by the last pair.
  Vector_c<std::uint16_t> pairs = m_segmentIndices;
  for (std::int32_t i = 0; i + 1 < pairs.Count();) {
    // After a replacement i stays put, because the pair moved in may be degenerate too.
    if (pairs[i] == pairs[i + 1]) {
      pairs[i] = pairs[pairs.Count() - 2];
      pairs[i + 1] = pairs[pairs.Count() - 1];
      pairs.SetCount(pairs.Count() - 2);
    } else {
      i += 2;
    }
  }
  if (pairs.Count() <= 5) return false;
  const auto takeOut = [&pairs](std::int32_t at) {
    pairs[at] = pairs[pairs.Count() - 2];
    pairs[at + 1] = pairs[pairs.Count() - 1];
    pairs.SetCount(pairs.Count() - 2);
  };
  EarClipper_c clipper(m_points);
  Vector_c<std::uint16_t> loop;
  while (pairs.Count() >= 2) {
    loop.RemoveAll();
    loop.PushBack(pairs[pairs.Count() - 1]);
    loop.PushBack(pairs[pairs.Count() - 2]);
    pairs.SetCount(pairs.Count() - 2);
    // Follows the segments from end to start: (0, 1), (1, 2), (2, 0) give 0, 2, 1, 0, and the
    // repeated start is cut off after the loop.
    while (loop.Back() != loop[0]) {
      std::int32_t found = -1;
      for (std::int32_t at = pairs.Count() - 2; at >= 0; at -= 2) {
        if (pairs[at + 1] == loop.Back()) {
          found = at;
          break;
        }
      }
      // An open outline fails before anything is appended, so the caller's list is unchanged.
      if (found < 0) return false;
      loop.PushBack(pairs[found]);
      takeOut(found);
    }
    loop.SetCount(loop.Count() - 1);
    clipper.Triangulate(loop);
  }
  for (std::uint16_t index : clipper.Triangles()) triangles.PushBack(index);
  return true;
}

// For a unit normal, -d * n is the plane's point nearest the origin, and u and v lead on from
// there: on z = 2 (n = (0, 0, 1), d = -2) the point (3, 1) lands at (-1, 3, 2).
CapVertex_s SectionCapBuilder_c::CapVertex(std::int32_t point, float textureScale) const {
  const CapPoint_s& p = m_points[point];
  const Vector3_s n{m_plane.a, m_plane.b, m_plane.c};
  CapVertex_s vertex;
  // Snapped like the cut's vertices, so that the cap meets them exactly.
  vertex.position = {snap(p.u * m_axisU.x + p.v * m_axisV.x - m_plane.d * n.x, m_gridScale.x,
                          m_gridInverse.x),
                     snap(p.u * m_axisU.y + p.v * m_axisV.y - m_plane.d * n.y, m_gridScale.y,
                          m_gridInverse.y),
                     snap(p.u * m_axisU.z + p.v * m_axisV.z - m_plane.d * n.z, m_gridScale.z,
                          m_gridInverse.z)};
  vertex.normal = n;
  vertex.tangent = m_axisU;
  vertex.texCoord[0] = textureScale * p.u;
  vertex.texCoord[1] = textureScale * p.v;
  return vertex;
}

}  // namespace qvl
