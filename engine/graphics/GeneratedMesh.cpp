/*
 * Collects geometry made by code into segments borrowed from the shared GeneratedSegmentBuilder_c
 * and turns each closed segment into draw records. The setters store state for the next segment,
 * Allocate extends or opens one, the index calls pass through to the builder, and CloseSegment
 * writes the records. End flushes, closes the last segment and hands the records to a renderable.
 * The builder has a single base vertex and index budget, so indices are added before another mesh
 * allocates.
 */
#include "engine/graphics/GeneratedMesh.h"

#include <algorithm>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"

namespace qvl {

namespace {

// The two masks are exact complements. Bits 24 and 28 to 31 of a segment's flags are dropped, so a
// record has them only from the DrawItem_c defaults, and a shadow copy takes over just these from
// its record.
constexpr std::uint32_t kRecordFlagsKept = ~((1u << 24) | 0xF0000000u);
constexpr std::uint32_t kShadowCopyFlagsKept = 0xF1000000u;

void growBox(Vector3_s& min, Vector3_s& max, const Vector3_s& otherMin, const Vector3_s& otherMax) {
  min = {std::min(min.x, otherMin.x), std::min(min.y, otherMin.y), std::min(min.z, otherMin.z)};
  max = {std::max(max.x, otherMax.x), std::max(max.y, otherMax.y), std::max(max.z, otherMax.z)};
}

// The lighting bits a material asks of the records that draw with it.
std::uint32_t materialFlags(const Material_c* material, std::uint32_t flags) {
  // Both bits are cleared first, so the material alone decides them: kFlagReceivesShadows passed
  // to SetFlags has no effect, and a null material leaves both off.
  flags &= ~(GeneratedMesh_c::kFlagReceivesShadows | DrawItem_c::kFlagPointLit);
  if (!material) return flags;
  const MaterialRenderState& state = material->GetRenderState();
  if (state.receivesShadows) flags |= GeneratedMesh_c::kFlagReceivesShadows;
  if (state.receivesPointLights) flags |= DrawItem_c::kFlagPointLit;
  return flags;
}

}  // namespace

GeneratedMesh_c::~GeneratedMesh_c() { ReleaseSegments(); }

void GeneratedMesh_c::Unload() {
  m_building = true;
  ReleaseSegments();
}

void GeneratedMesh_c::ReleaseSegments() {
  // Closing first clears m_currentSegment, which would otherwise point at a segment given back
  // below; the record it adds goes with RemoveAll.
  CloseSegment();
  GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance();
  while (GeneratedSegment_c* segment = m_segments.Last()) {
    if (builder) {
      // ReleaseSegment moves the node to the builder's free list, which is what ends the loop.
      builder->ReleaseSegment(segment);
    } else {
      segment->Unlink();
      delete segment;
    }
  }
  m_drawItems.RemoveAll();
}

void GeneratedMesh_c::Begin(bool clear) {
  m_building = true;
  if (clear) ReleaseSegments();
}

void GeneratedMesh_c::SetMaterial(Material_c* material) {
  if (material == m_material) return;
  m_material = material;
  // The builder does not compare settings when it extends a segment; closing here is what makes
  // the next Allocate open a new one. The record is filled from the segment's own copies, not from
  // the material just stored.
  CloseSegment();
}

void GeneratedMesh_c::SetVertexDeclaration(VertexDeclaration_c* declaration, bool force) {
  if (declaration == m_declaration && !force) return;
  m_declaration = declaration;
  CloseSegment();
}

void GeneratedMesh_c::SetFlags(std::uint32_t flags) {
  if (flags == m_flags) return;
  m_flags = flags;
  CloseSegment();
}

void GeneratedMesh_c::SetSortKey(std::uint32_t sortKey) {
  if (sortKey == m_sortKey) return;
  m_sortKey = sortKey;
  CloseSegment();
}

void* GeneratedMesh_c::Allocate(std::int32_t vertexCount, std::int32_t indexCount) {
  GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance();
  if (!builder) return nullptr;
  GeneratedSegment_c* segment = m_currentSegment;
  void* vertices =
      builder->Allocate(vertexCount, indexCount, m_material, m_declaration, m_flags, m_sortKey, segment);
  if (!vertices) return nullptr;
  // The old segment, if any, could not continue. It is closed while m_currentSegment still names
  // it, and InsertHead takes the new one out of the builder's free list, where the next Allocate
  // would find it again.
  if (segment != m_currentSegment) {
    CloseSegment();
    m_currentSegment = segment;
    m_segments.InsertHead(segment);
  }
  m_changed = true;
  return vertices;
}

void GeneratedMesh_c::AddTriangleIndices(std::int32_t a, std::int32_t b, std::int32_t c) {
  GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance();
  if (!builder || !m_currentSegment) return;
  const std::int32_t values[3] = {c, b, a};
  // m_changed ends up false when the index budget is exactly used up: after an Allocate with 6
  // indices, the first triangle leaves 3 and the second 0.
  m_changed = builder->AddIndices(m_currentSegment, values, 3) != 0;
}

void GeneratedMesh_c::AddQuadIndices(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance();
  if (!builder || !m_currentSegment) return;
  // Corners 0, 1, 2, 3 give 2, 1, 0 and 0, 3, 2, the same order as the builder's AddQuadIndices.
  const std::int32_t values[6] = {c, b, a, a, d, c};
  m_changed = builder->AddIndices(m_currentSegment, values, 6) != 0;
}

void GeneratedMesh_c::AddQuads(std::int32_t firstVertex, std::int32_t quadCount, bool reset) {
  GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance();
  if (!builder) return;
  if (m_currentSegment) m_changed = builder->AddQuadIndices(m_currentSegment, firstVertex, quadCount) != 0;
  if (reset) {
    // The recorded blocks are shared, so a quadCount of 0 drops those of other meshes too.
    builder->ResetIndexBudget(quadCount == 0);
    m_changed = false;
  }
}

void GeneratedMesh_c::GrowCurrentBounds(const Vector4_s& point) {
  const Vector3_s p{point.x, point.y, point.z};
  growBox(m_currentMin, m_currentMax, p, p);
}

// The points count for the segment that closes next. Added before an Allocate that replaces the
// open segment, they go to the old one.
void GeneratedMesh_c::AddBoundsPoints(const Vector4_s* points, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) GrowCurrentBounds(points[i]);
  m_explicitBounds = true;
}

void GeneratedMesh_c::AddBoundsIndexedPoints(const Vector4_s* points, const std::int32_t* indices,
                                             std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) GrowCurrentBounds(points[indices[i]]);
  m_explicitBounds = true;
}

void GeneratedMesh_c::End(RenderableComponent_c* renderable, bool useMaterialInstances,
                          std::uint32_t lodBits) {
  if (GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance()) builder->Flush();
  m_building = false;
  m_material = nullptr;
  m_declaration = nullptr;
  m_flags = 0;
  m_sortKey = kDefaultSortKey;
  // This adds the last record, so it has to run before the records are handed over below.
  CloseSegment();
  if (renderable) {
    renderable->RemoveDrawItems(GetName());
    renderable->AddDrawItems(m_drawItems, useMaterialInstances, lodBits);
  }
}

void GeneratedMesh_c::CloseSegment() {
  GeneratedSegment_c* segment = m_currentSegment;
  if (!segment) return;
  // An untouched current box runs from 1e10 to -1e10 and leaves the total as it is. Without
  // explicit points the segment gets the mesh's total box so far.
  growBox(m_totalMin, m_totalMax, m_currentMin, m_currentMax);
  segment->boundsMin = m_explicitBounds ? m_currentMin : m_totalMin;
  segment->boundsMax = m_explicitBounds ? m_currentMax : m_totalMax;

  DrawItem_c record;
  record.primitiveType = kPrimTypeTriangleList;
  record.minVertexIndex = segment->firstVertex;
  record.vertexCount = segment->vertexCount;
  record.startIndex = segment->firstIndex;
  record.indexCount = segment->indexCount;
  record.declaration = segment->declaration;
  record.vertexBuffer = segment->vertexPool ? segment->vertexPool->buffer : nullptr;
  record.indexBuffer = segment->indexPool ? segment->indexPool->buffer : nullptr;
  record.flags = materialFlags(segment->material, record.flags | (segment->flags & kRecordFlagsKept));
  record.sortKey = segment->sortKey;
  record.material = segment->material;
  record.boundsMin = segment->boundsMin;
  record.boundsMax = segment->boundsMax;
  record.name = GetName();
  // With segment flags 0x24 the ordinary record loses 0x4 and 0x20, and a second record of the
  // same ranges, bounds and sort key carries them with the shadow material.
  const std::uint32_t casters = record.flags & kFlagShadowCasters;
  record.flags &= ~kFlagShadowCasters;
  m_drawItems.PushBack(record);
  if (casters) {
    GeneratedSegmentBuilder_c* builder = GeneratedSegmentBuilder_c::GetInstance();
    DrawItem_c shadow = record;
    shadow.material = builder ? builder->GetShadowMaterial() : nullptr;
    shadow.flags = materialFlags(shadow.material, casters | (record.flags & kShadowCopyFlagsKept));
    m_drawItems.PushBack(shadow);
  }

  m_currentMin = {1e10f, 1e10f, 1e10f};
  m_currentMax = {-1e10f, -1e10f, -1e10f};
  m_explicitBounds = false;
  m_currentSegment = nullptr;
}

}  // namespace qvl
