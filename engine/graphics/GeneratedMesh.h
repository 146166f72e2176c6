// qvl::GeneratedMesh_c: geometry built by code whenever it changes. Between
// Begin and End the caller sets a material, a vertex declaration, flags and
// a sort key, reserves vertices with Allocate and writes them, and adds
// indices relative to the first vertex of the last Allocate. A change of
// any of the four settings closes the open segment; each closed segment is
// one draw record, plus a copy with the shadow material when it casts
// shadows. The geometry lives in the pools of the shared segment builder.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/IList.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/GeneratedSegmentBuilder.h"

namespace qvl {

class RenderableComponent_c;

class GeneratedMesh_c : public Resource_c {
 public:
  static constexpr std::uint32_t kFlagReceivesShadows = 0x10;
  static constexpr std::uint32_t kFlagShadowCasters = 0x4 | 0x20;
  static constexpr std::uint32_t kDefaultSortKey = 0x8000;

  static inline int s_typeIndex = -1;
  int GetTypeIndex() const override { return s_typeIndex; }

  GeneratedMesh_c() = default;
  ~GeneratedMesh_c() override;
  // Gives the segments back; the mesh counts as being built.
  void Unload() override;

  // Starts building; with clear the old segments and draw records go.
  void Begin(bool clear);
  void SetMaterial(Material_c* material);
  void SetVertexDeclaration(VertexDeclaration_c* declaration, bool force);
  void SetFlags(std::uint32_t flags);
  void SetSortKey(std::uint32_t sortKey);
  // Room for vertexCount vertices of the declaration, with a budget of
  // indexCount indices; null when no room can be made. The room is not
  // cleared: the caller writes every vertex.
  void* Allocate(std::int32_t vertexCount, std::int32_t indexCount);
  void AddTriangleIndices(std::int32_t a, std::int32_t b, std::int32_t c);
  void AddQuadIndices(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  // Two triangles for each of quadCount quads of four vertices from
  // firstVertex; with reset the index budget is cleared (and, for no quads,
  // the unflushed geometry dropped).
  void AddQuads(std::int32_t firstVertex, std::int32_t quadCount, bool reset);
  // Grow the bounds of the open segment by points 16 bytes apart.
  void AddBoundsPoints(const Vector4_s* points, std::int32_t count);
  void AddBoundsIndexedPoints(const Vector4_s* points, const std::int32_t* indices, std::int32_t count);
  // Flushes the builder and closes the open segment. A renderable given
  // then draws the mesh: its records of the mesh's name are replaced by the
  // mesh's draw records, added at the levels of detail of lodBits (with
  // useMaterialInstances, through the component's material copies).
  void End(RenderableComponent_c* renderable = nullptr, bool useMaterialInstances = false,
           std::uint32_t lodBits = 0);

  bool IsBuilding() const { return m_building; }
  bool IsChanged() const { return m_changed; }
  void ClearChanged() { m_changed = false; }
  const Vector_c<DrawItem_c>& GetDrawItems() const { return m_drawItems; }
  const IList_c<GeneratedSegment_c>& GetSegments() const { return m_segments; }
  const Vector3_s& GetTotalMin() const { return m_totalMin; }
  const Vector3_s& GetTotalMax() const { return m_totalMax; }

 private:
  void CloseSegment();
  void ReleaseSegments();
  void GrowCurrentBounds(const Vector4_s& point);

  bool m_building = false;
  bool m_changed = false;
  Vector3_s m_totalMin{1e10f, 1e10f, 1e10f};
  Vector3_s m_totalMax{-1e10f, -1e10f, -1e10f};
  Vector3_s m_currentMin{1e10f, 1e10f, 1e10f};
  Vector3_s m_currentMax{-1e10f, -1e10f, -1e10f};
  bool m_explicitBounds = false;
  Material_c* m_material = nullptr;
  VertexDeclaration_c* m_declaration = nullptr;
  GeneratedSegment_c* m_currentSegment = nullptr;
  std::uint32_t m_flags = 0;
  std::uint32_t m_sortKey = kDefaultSortKey;
  Vector_c<DrawItem_c> m_drawItems;
  IList_c<GeneratedSegment_c> m_segments;
};

}  // namespace qvl
