// qvl::StencilMesh_c: the shadow-volume part of an object whose mesh is
// skinned on the CPU. It keeps one plane per triangle and the edge list of
// the mesh; each frame the planes are recomputed from the skinned positions,
// and for each light the edges between a face that looks at the light and
// one that looks away become the quads of the shadow volume, between each
// vertex (record i) and its extruded copy (record n + i) of the skinned
// buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class Mesh_c;
class VertexBuffer_c;

// An edge between the vertices vertex0 < vertex1: face0 runs along it from
// vertex0 to vertex1, face1 from vertex1 to vertex0. A face of kNoFace is
// missing (the edge of an open mesh).
struct StencilEdge {
  static constexpr std::uint16_t kNoFace = 0xFFFF;
  std::uint16_t face0;
  std::uint16_t face1;
  std::uint16_t vertex0;
  std::uint16_t vertex1;
};

class StencilMesh_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<StencilMesh_c>;

  // Flags of BuildStencilMesh.
  static constexpr std::uint32_t kWeldVertices = 1;
  static constexpr std::uint32_t kMergeCoplanarFaces = 2;
  // The extruded copies are records n .. 2n - 1, indexed in 16 bits.
  static constexpr std::int32_t kMaxVertices = 32768;

  StencilMesh_c() = default;
  ~StencilMesh_c() override;

  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // Builds the planes and the edge list of the mesh's triangles, read from
  // its locked index and position buffers, with vertices of exactly one
  // position welded. False, with the stencil mesh emptied, when the mesh has
  // no 16-bit triangle list, a buffer cannot be locked or BuildStencilMesh
  // refuses the geometry.
  virtual bool BuildFromMesh(Mesh_c* mesh);

  // Writes the silhouette of the last planes as seen from the light (a point
  // (x, y, z, 1) or a direction towards the light (x, y, z, 0) in world
  // space): six indices per silhouette edge, as long as they fit capacity.
  // An edge with a missing face counts as one whose missing face looks
  // away, so an open mesh still casts a closed volume. The count written.
  virtual std::int32_t BuildSilhouette(std::uint16_t* out, std::int32_t capacity,
                                       const Vector4_s& light);

  // Builds the planes and the edge list of the triangle list. Faces are
  // numbered in ascending order of their (first, second, third) index, the
  // order the CPU skinning lists its triangles in, so that UpdateFromSkin's
  // planes belong to the faces the edges name. With kMergeCoplanarFaces the
  // planes are computed now, triangles of exactly one plane share a face and
  // edges between parallel faces are left out; with kWeldVertices vertices of
  // exactly one position share their edges. False, with the mesh emptied,
  // when an index is out of range or there are more than kMaxVertices.
  bool BuildStencilMesh(const std::uint16_t* indices, std::int32_t indexCount,
                        const float* positions, std::int32_t vertexCount,
                        std::int32_t strideInFloats, std::uint32_t flags);
  // Takes the world matrix and the skinned buffer of this frame (one
  // reference) and recomputes the planes of the triangles (in the order they
  // were built in) from the first copies of their skinned positions in data,
  // the buffer's locked memory; a null data locks the buffer here. A buffer
  // of fewer than n vertices changes no plane.
  void UpdateFromSkin(const AffineMatrix_s& world, const std::uint16_t* triangles,
                      std::int32_t indexCount, VertexBuffer_c* buffer, void* data);

  const AffineMatrix_s& GetWorldMatrix() const { return m_worldMatrix; }
  const Vector_c<Vector4_s>& GetPlanes() const { return m_planes; }
  const Vector_c<StencilEdge>& GetEdges() const { return m_edges; }
  VertexBuffer_c* GetVertexBuffer() const { return m_vertexBuffer; }
  std::uint32_t GetVertexCount() const { return m_vertexCount; }

 private:
  void Empty();

  AffineMatrix_s m_worldMatrix;
  Vector_c<Vector4_s> m_planes;
  Vector_c<StencilEdge> m_edges;
  VertexBuffer_c* m_vertexBuffer = nullptr;
  std::uint32_t m_vertexCount = 0;
  // Per face, whether it looks away from the light of the last silhouette.
  std::vector<std::uint8_t> m_away;
};

}  // namespace qvl
