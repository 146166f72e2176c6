/*
 * Cuts a mesh by running its buffers through MeshSlicer_c and wrapping the outcome in a new
 * Mesh_c. SliceMesh first checks that the source has a layout the slicer can read, locks its
 * buffers just for the cut, uploads the resulting vertices and indices to new buffers, and
 * rebuilds the surviving draw items over them. The new buffers, declarations, bounds and items are
 * gathered in one MeshGeometry_s, which a mesh adopts both on success and after a failed upload. A
 * refused mesh goes through refuse, which logs the reason and yields null.
 */
#include "engine/graphics/SliceMesh.h"

#include <algorithm>

#include "engine/components/ResourceSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshSlicer.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

constexpr std::int32_t kPositionStride = 12;

// Returns null itself, so a failed check can log and leave in a single return statement. A null
// name is replaced because it must not reach %s.
Mesh_c* refuse(const Mesh_c& mesh, const char* reason) {
  const char* name = mesh.GetName().Text();
  os::debugLogLine("slice of mesh %s: %s", name ? name : "(unnamed)", reason);
  return nullptr;
}

// The three buffers locked for reading, unlocked when it goes.
class LockedSource {
 public:
  // Each buffer is locked over its whole size. A null position buffer means a single-stream mesh
  // and is skipped, leaving m_positions null.
  LockedSource(IndexBuffer_c* indices, VertexBuffer_c* positions, VertexBuffer_c* vertices)
      : m_indexBuffer(indices), m_positionBuffer(positions), m_vertexBuffer(vertices) {
    m_indices = m_indexBuffer->Lock(0, m_indexBuffer->GetSize());
    if (m_positionBuffer) m_positions = m_positionBuffer->Lock(0, m_positionBuffer->GetSize());
    m_vertices = m_vertexBuffer->Lock(0, m_vertexBuffer->GetSize());
  }
  // Only locks that succeeded are undone, so a source that could be locked only in part is still
  // fully unlocked.
  ~LockedSource() {
    if (m_indices) m_indexBuffer->Unlock();
    if (m_positions) m_positionBuffer->Unlock();
    if (m_vertices) m_vertexBuffer->Unlock();
  }
  // A missing position buffer counts as locked; one that exists but gave no memory does not.
  bool IsLocked() const { return m_indices && m_vertices && (m_positions || !m_positionBuffer); }
  const void* Indices() const { return m_indices; }
  const void* Positions() const { return m_positions; }
  const void* Vertices() const { return m_vertices; }

 private:
  IndexBuffer_c* m_indexBuffer;
  VertexBuffer_c* m_positionBuffer;
  VertexBuffer_c* m_vertexBuffer;
  void* m_indices = nullptr;
  void* m_positions = nullptr;
  void* m_vertices = nullptr;
};

template <typename T>
T* addRef(T* resource) {
  if (resource) resource->AddRef();
  return resource;
}

// Null when the buffer cannot be created or sized; a buffer that could not be sized is released
// here, so the caller has nothing to clean up.
VertexBuffer_c* uploadVertices(ResourceInterface_c& factory, const std::vector<std::uint8_t>& bytes,
                               std::int32_t count, std::int32_t stride) {
  VertexBuffer_c* buffer = factory.CreateVertexBuffer(nullptr);
  if (!buffer) return nullptr;
  if (!buffer->Create(count, stride, false)) {
    buffer->Release();
    return nullptr;
  }
  buffer->Write(bytes.data(), 0, static_cast<std::int32_t>(bytes.size()));
  return buffer;
}

// The overlap of the two boxes; the first unchanged when they do not meet.
void intersectBounds(Vector3_s& itemMin, Vector3_s& itemMax, const Vector3_s& boundsMin,
                     const Vector3_s& boundsMax) {
  // On one axis, an item box of 0 to 4 and bounds of 2 to 10 give 2 to 4. An item box of 0 to 1
  // would give low 2 and high 1, so it stays 0 to 1 instead of turning inside out.
  const Vector3_s low = vectorMax(itemMin, boundsMin);
  const Vector3_s high = vectorMin(itemMax, boundsMax);
  if (low.x > high.x || low.y > high.y || low.z > high.z) return;
  itemMin = low;
  itemMax = high;
}

}  // namespace

Mesh_c* SliceMesh(Mesh_c* mesh, const SliceRequest_s& request) {
  if (!mesh) return nullptr;
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  VertexDeclaration_c* declaration = mesh->GetFullDeclaration();
  IndexBuffer_c* indexBuffer = mesh->GetIndexBuffer();
  VertexBuffer_c* positionBuffer = mesh->GetPositionBuffer();
  VertexBuffer_c* vertexBuffer = mesh->GetAttributeBuffer();
  if (!factory) return refuse(*mesh, "no graphics system");
  if (!declaration || !indexBuffer || !vertexBuffer) return refuse(*mesh, "no geometry");
  // The buffer may hold more indices than the mesh uses but not fewer, because the slicer is given
  // the mesh's own count.
  if (indexBuffer->GetIndexSize() != 2 || indexBuffer->GetIndexCount() < mesh->GetIndexCount())
    return refuse(*mesh, "no 16-bit indices");
  // With a separate position buffer the remaining attributes are stream 1; otherwise everything,
  // positions included, is stream 0.
  const std::int32_t mainStream = positionBuffer ? 1 : 0;
  if ((positionBuffer && (positionBuffer->GetStride() != kPositionStride ||
                          positionBuffer->GetVertexCount() < mesh->GetVertexCount())) ||
      vertexBuffer->GetStride() != declaration->GetStreamStride(mainStream) ||
      vertexBuffer->GetVertexCount() < mesh->GetVertexCount())
    return refuse(*mesh, "buffers that do not match the vertex format");

  const Vector_c<DrawItem_c>& items = mesh->GetDrawItems();
  SliceSource_s source;
  source.declaration = declaration;
  source.vertexCount = mesh->GetVertexCount();
  source.indexCount = mesh->GetIndexCount();
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    const DrawItem_c& item = items[i];
    if (item.primitiveType != kPrimTypeTriangleList) return refuse(*mesh, "not a triangle list");
    // The trailing i records which source item this was, so that a kept slice item can find its
    // draw item again after the cut.
    source.items.push_back(
        {item.startIndex, item.indexCount, item.minVertexIndex, item.vertexCount, item.flags, i});
  }

  // The declaration is held while its elements are read.
  declaration->AddRef();
  SliceResult_s result;
  const char* reason = nullptr;
  bool sliced = false;
  {
    // The locks live only in this block: the cut data lands in result, so the source is unlocked
    // before the upload begins.
    const LockedSource locked(indexBuffer, positionBuffer, vertexBuffer);
    if (!locked.IsLocked()) {
      reason = "its buffers cannot be locked";
    } else {
      source.indices = static_cast<const std::uint16_t*>(locked.Indices());
      source.positions = static_cast<const std::uint8_t*>(locked.Positions());
      source.vertices = static_cast<const std::uint8_t*>(locked.Vertices());
      MeshSlicer_c slicer;
      sliced = slicer.Slice(source, request.plane, request.cap, result, reason);
    }
  }
  declaration->Release();
  if (!sliced) return refuse(*mesh, reason);

  MeshGeometry_s geometry;
  geometry.vertexCount = result.vertexCount;
  geometry.indexCount = static_cast<std::int32_t>(result.indices.size());
  geometry.triangleCount = geometry.indexCount / 3;
  if (positionBuffer) {
    geometry.positionBuffer =
        uploadVertices(*factory, result.positions, result.vertexCount, kPositionStride);
  }
  geometry.attributeBuffer =
      uploadVertices(*factory, result.vertices, result.vertexCount, vertexBuffer->GetStride());
  geometry.indexBuffer = factory->CreateIndexBuffer(nullptr);
  // The chain stops at the first missing buffer, so the index buffer is sized only once the needed
  // vertex buffers exist.
  const bool uploaded = geometry.attributeBuffer && (geometry.positionBuffer || !positionBuffer) &&
                        geometry.indexBuffer &&
                        geometry.indexBuffer->Create(geometry.indexCount, true, false);
  if (geometry.indexBuffer && uploaded) {
    // The size is in bytes, two per index: 36 indices make 72 bytes.
    geometry.indexBuffer->Write(result.indices.data(), 0, 2 * geometry.indexCount);
  }
  geometry.fullDeclaration = addRef(declaration);
  geometry.positionDeclaration = addRef(mesh->GetPositionDeclaration());

  Vector3_s boundsMin = mesh->GetBoundsMin(), boundsMax = mesh->GetBoundsMax();
  MeshSlicer_c::SlicedBounds(request.plane, boundsMin, boundsMax);
  geometry.boundsMin = boundsMin;
  geometry.boundsMax = boundsMax;
  if (!uploaded) {
    // The partly filled geometry goes to a temporary mesh that is destroyed on return, instead of
    // being released member by member here.
    Mesh_c discarded;
    discarded.Adopt(geometry);
    return refuse(*mesh, "its new buffers cannot be made");
  }
  // Named like every unnamed resource; the items carry the new name.
  auto* sliceMesh = new Mesh_c();
  // This reference is the caller's; the one below is taken for the resource system, if there is
  // one. Registration comes before the draw items are built because they copy the mesh's name.
  sliceMesh->AddRef();
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    sliceMesh->AddRef();
    resources->AddResource(sliceMesh, nullptr);
  }
  // Each buffer of the source is replaced by its sliced counterpart.
  auto counterpart = [&](VertexBuffer_c* buffer) -> VertexBuffer_c* {
    if (!buffer) return nullptr;
    // Null was handled above, so without a position buffer whatever arrives here maps to the
    // attribute buffer.
    return buffer == positionBuffer ? geometry.positionBuffer : geometry.attributeBuffer;
  };
  for (const SliceItem_s& kept : result.items) {
    // Works on a copy: the flags, material and other settings carry over, and only what the cut
    // changes is overwritten.
    DrawItem_c item = items[kept.drawItem];
    item.name = sliceMesh->GetName();
    item.vertexBuffer = counterpart(item.vertexBuffer);
    item.secondVertexBuffer = counterpart(item.secondVertexBuffer);
    item.indexBuffer = geometry.indexBuffer;
    item.startIndex = kept.startIndex;
    item.indexCount = kept.indexCount;
    item.minVertexIndex = kept.minVertexIndex;
    item.vertexCount = kept.vertexCount;
    item.primitiveCount = kept.indexCount / 3;
    // The copy points at the same material as the source item, so it needs a reference of its own.
    addRef(item.material);
    intersectBounds(item.boundsMin, item.boundsMax, boundsMin, boundsMax);
    geometry.drawItems.PushBack(item);
  }
  sliceMesh->Adopt(geometry);
  return sliceMesh;
}

}  // namespace qvl
