// qvl::MeshSlicer_c: clips every triangle of a mesh's geometry against a
// plane, keeping the part on the plane's kept side and interpolating new
// vertices where edges cross it. New vertices on the cut go through an
// optional section cap builder, which records the outline and snaps them to
// its grid, so that neighbouring triangles share them exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/SectionCapBuilder.h"

namespace qvl {

class VertexDeclaration_c;

// One draw item's ranges: indices [startIndex, startIndex + indexCount) of
// vertices [minVertexIndex, minVertexIndex + vertexCount).
struct SliceItem_s {
  std::int32_t startIndex = 0;
  std::int32_t indexCount = 0;
  std::int32_t minVertexIndex = 0;
  std::int32_t vertexCount = 0;
  std::uint32_t flags = 0;
  // The caller's number for the item, carried into the result.
  std::int32_t drawItem = 0;
};

// The locked geometry of a mesh. With a position stream, positions are
// stream 0 (three floats per vertex) and the main vertices stream 1; without
// one the main vertices are stream 0 and hold the position element.
struct SliceSource_s {
  const VertexDeclaration_c* declaration = nullptr;
  const std::uint8_t* positions = nullptr;
  const std::uint8_t* vertices = nullptr;
  std::int32_t vertexCount = 0;
  const std::uint16_t* indices = nullptr;
  std::int32_t indexCount = 0;
  std::vector<SliceItem_s> items;
};

// What is left: both streams' vertices, the 16-bit indices and the draw
// items that kept indices, their ranges set in the new buffers.
struct SliceResult_s {
  std::vector<std::uint8_t> positions;
  std::vector<std::uint8_t> vertices;
  std::int32_t vertexCount = 0;
  std::vector<std::uint16_t> indices;
  std::vector<SliceItem_s> items;
};

class MeshSlicer_c {
 public:
  // Draw items with any of these flag bits are shadow copies: the second
  // half of the items, each the copy of its partner in the first half.
  static constexpr std::uint32_t kShadowCopyFlags = 0x24;

  // Slices the geometry. Refused (false, with the reason): a zero plane
  // normal, skinning elements, more than two streams, 65536 indices or
  // more, ranges or indices outside the buffers, more vertices than 16-bit
  // indices reach, and a cut that leaves no triangle.
  bool Slice(const SliceSource_s& source, const SlicePlane_s& plane, SectionCapBuilder_c* cap,
             SliceResult_s& out, const char*& reason);

  // The bounds of what a cut leaves of the box: corners on the removed side
  // are moved onto the plane.
  static void SlicedBounds(const SlicePlane_s& plane, Vector3_s& boundsMin, Vector3_s& boundsMax);

 private:
  struct Entry_s {
    std::int32_t a = 0;
    std::int32_t b = 0;
    float t = 0.0f;
  };

  // Appends one vertex of each stream, A's data moved by t towards B's.
  void AddInterpolatedVertex(const Entry_s& entry);
  // The stream's elements between the two vertices' data: texture
  // coordinates, colours, positions, normals and tangents; every other
  // byte of the new vertex is zero.
  void InterpolateVertex(float t, const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out,
                         std::int32_t stream);
  Vector3_s PositionOf(std::int32_t vertex) const;

  const SliceSource_s* m_source = nullptr;
  SliceResult_s* m_out = nullptr;
  SectionCapBuilder_c* m_cap = nullptr;
  std::int32_t m_positionElement = 16;
  std::int32_t m_mainStream = 0;
  std::int32_t m_mainStride = 0;
  // The output index of each source vertex of the item being sliced.
  std::int32_t m_itemBase = 0;
  std::int32_t m_itemFirstVertex = 0;
};

}  // namespace qvl
