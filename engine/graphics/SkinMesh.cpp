/*
 * Loads a mesh together with the skeleton stored in the same stream, and prepares its vertices for
 * skinning on the CPU when asked. LoadFromStream reads the skeleton, lets Mesh_c load the
 * geometry, then adjusts bounds, flags and shadow materials. GetCpuSkinData works later on the
 * loaded buffers: it reorders their contents once and caches the result. That result describes the
 * current geometry, so a reload or Unload discards it.
 */
#include "engine/graphics/SkinMesh.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

constexpr const char* kSkinnedShadowMaterialName = "Graphics/skinnedshadowMaterial";
constexpr std::uint32_t kFlagReceivesShadows = 0x10u;

}  // namespace

SkinMesh_c::~SkinMesh_c() { Unload(); }

// Can run repeatedly, as each pointer is nulled once it is given up. Pointers from GetCpuSkinData
// end here.
void SkinMesh_c::Unload() {
  if (m_skeleton) m_skeleton->Release();
  m_skeleton = nullptr;
  Mesh_c::Unload();
  delete m_cpuSkinData;
  m_cpuSkinData = nullptr;
}

bool SkinMesh_c::LoadFromStream(const char* path, BinaryReader_c& reader,
                                const MaterialSet_t* materials) {
  const char* name = path ? path : "(stream)";
  // The header's offsets count from here, so a mesh may start in the middle of a stream.
  const std::int64_t base = reader.Tell();
  MeshHeader_s header;
  if (!ReadHeader(header, reader, true, path)) return false;
  // The skin data runs from its offset to the names.
  const std::int64_t fileSize = reader.GetSize() - base;
  // Together the two tests give skinOffset <= namesOffset <= fileSize, so the size below is not
  // negative and the block lies inside the stream. Offsets of 400 and 1000 in 1200 bytes leave 600
  // bytes of skin data.
  if (header.skinOffset > header.namesOffset || header.namesOffset > fileSize) {
    os::debugLogLine("mesh %s: the skin data lies beyond the file", name);
    return false;
  }
  // The skeleton is read first, so that a failing skin block leaves the
  // mesh as it was.
  Skeleton_c* skeleton = nullptr;
  const std::int64_t skinSize = header.namesOffset - header.skinOffset;
  if (skinSize > 0) {
    AnimationSystem_c* animation = AnimationSystem_c::GetInstance();
    skeleton = animation ? animation->CreateSkeleton(nullptr) : nullptr;
    if (!skeleton) {
      os::debugLogLine("mesh %s: no animation system to load its skeleton", name);
      return false;
    }
    std::vector<std::uint8_t> skin(static_cast<std::size_t>(skinSize));
    reader.Seek(base + header.skinOffset);
    const bool read = reader.ReadBytes(skin.data(), static_cast<std::int32_t>(skin.size()));
    // Mesh_c::LoadFromStream reads the mesh from its start, so the position is put back before the
    // result is tested.
    reader.Seek(base);
    if (!read || !skeleton->LoadFromMemory(static_cast<int>(skin.size()), skin.data())) {
      os::debugLogLine("mesh %s: the skin data does not load", name);
      skeleton->Release();
      return false;
    }
  }
  if (!Mesh_c::LoadFromStream(path, reader, materials)) {
    if (skeleton) skeleton->Release();
    return false;
  }
  // Replaced after the last step that can fail, so a failed load keeps the old skeleton. The CPU
  // skin data goes too, since it was built from the previous buffers.
  if (m_skeleton) m_skeleton->Release();
  m_skeleton = skeleton;
  delete m_cpuSkinData;
  m_cpuSkinData = nullptr;

  // Widened so that the model may turn about its vertical axis.
  const float m = std::max((m_geometry.boundsMax.x - m_geometry.boundsMin.x) / 2.0f,
                           (m_geometry.boundsMax.z - m_geometry.boundsMin.z) / 2.0f);
  // With x from -1 to 3 and z from -0.5 to 0.5, m is 2: x becomes -2 to 3 and z becomes -2 to 2.
  // The height is kept.
  m_geometry.boundsMin = {std::min(m_geometry.boundsMin.x, -m), m_geometry.boundsMin.y, std::min(m_geometry.boundsMin.z, -m)};
  m_geometry.boundsMax = {std::max(m_geometry.boundsMax.x, m), m_geometry.boundsMax.y, std::max(m_geometry.boundsMax.z, m)};

  Material_c* shadowMaterial = FindMaterialResource(kSkinnedShadowMaterialName);
  for (DrawItem_c& item : m_geometry.drawItems) {
    item.flags |= kFlagSkinned;
    // A posed part can leave the box of its rest pose, so each item takes the bounds of the whole
    // mesh.
    item.boundsMin = m_geometry.boundsMin;
    item.boundsMax = m_geometry.boundsMax;
    if (!(item.flags & kFlagShadowCasters)) continue;
    // The new reference is taken before the old one is released, so an item that already uses this
    // material does not free it. Without the material, the item is left with none.
    if (shadowMaterial) shadowMaterial->AddRef();
    if (item.material) item.material->Release();
    item.material = shadowMaterial;
    if (!shadowMaterial) continue;
    const MaterialRenderState& state = shadowMaterial->GetRenderState();
    // The flags were set for the replaced material, so they have to follow the new one. The shadow
    // bit is set or cleared, while the point light bit is only added.
    item.flags = state.receivesShadows ? item.flags | kFlagReceivesShadows
                                       : item.flags & ~kFlagReceivesShadows;
    if (state.receivesPointLights) item.flags |= DrawItem_c::kFlagPointLit;
  }
  // Gives back the reference from the lookup; the items hold their own.
  if (shadowMaterial) shadowMaterial->Release();
  return true;
}

// Built on the first call and owned by the mesh. A null result is not remembered, so the next call
// tries again.
CpuSkinData* SkinMesh_c::GetCpuSkinData() {
  if (m_cpuSkinData) return m_cpuSkinData;
  // The program is built from 16-bit indices and the 32-byte stream-0
  // records that carry the bones and weights beside the position.
  if (!m_geometry.positionBuffer || !m_geometry.attributeBuffer || !m_geometry.indexBuffer ||
      m_geometry.positionBuffer->GetStride() != static_cast<std::int32_t>(sizeof(CpuSkinInputVertex_s)) ||
      m_geometry.positionBuffer->GetVertexCount() != m_geometry.vertexCount ||
      m_geometry.attributeBuffer->GetVertexCount() != m_geometry.vertexCount ||
      (m_geometry.indexCount > 0 &&
       (m_geometry.indexBuffer->GetIndexSize() != 2 || m_geometry.indexBuffer->GetIndexCount() != m_geometry.indexCount))) {
    return nullptr;
  }
  // The program and its triangles are built from triangle lists.
  for (const DrawItem_c& item : m_geometry.drawItems) {
    if (item.primitiveType == kPrimTypeTriangleList) continue;
    os::debugLogLine("mesh %s: CPU skinning needs triangle lists, and it is drawn as strips",
                     GetName().Text() ? GetName().Text() : "(unnamed)");
    return nullptr;
  }
  // All three buffers are locked before anything is rewritten, so that a
  // failing lock leaves the vertices and indices in step.
  std::uint16_t* indices = nullptr;
  // A mesh without indices locks no index buffer and passes null with a count of 0.
  if (m_geometry.indexCount > 0) {
    indices = static_cast<std::uint16_t*>(m_geometry.indexBuffer->Lock(0, m_geometry.indexBuffer->GetSize()));
    if (!indices) return nullptr;
  }
  auto* vertices =
      static_cast<CpuSkinInputVertex_s*>(m_geometry.positionBuffer->Lock(0, m_geometry.positionBuffer->GetSize()));
  auto* attributes =
      vertices
          ? static_cast<std::uint8_t*>(m_geometry.attributeBuffer->Lock(0, m_geometry.attributeBuffer->GetSize()))
          : nullptr;
  auto data = std::make_unique<CpuSkinData>();
  std::vector<std::uint16_t> remap;
  if (attributes &&
      BuildCpuSkinData(indices, m_geometry.indexCount, vertices, m_geometry.vertexCount, remap, *data)) {
    const std::size_t stride = static_cast<std::size_t>(m_geometry.attributeBuffer->GetStride());
    // Vertices move within the same buffer, so the source has to be a copy, or a move would
    // overwrite one not yet read. With remap {2, 0, 1} and a stride of 8, vertex 0 goes to byte
    // 16, vertex 1 to 0 and vertex 2 to 8.
    const std::vector<std::uint8_t> original(
        attributes, attributes + stride * static_cast<std::size_t>(m_geometry.vertexCount));
    for (std::size_t v = 0; v < remap.size(); ++v)
      std::copy_n(original.data() + v * stride, stride, attributes + remap[v] * stride);
    // The index order is kept, so every item keeps its index range, but a
    // sub-mesh's vertices are now spread over the whole buffer.
    for (DrawItem_c& item : m_geometry.drawItems) {
      item.minVertexIndex = 0;
      item.vertexCount = m_geometry.vertexCount;
    }
    // Ownership passes to the mesh on success alone; otherwise the unique_ptr frees the data.
    m_cpuSkinData = data.release();
  }
  // Reached on success and failure alike, and unlocks just the buffers whose lock succeeded.
  if (attributes) m_geometry.attributeBuffer->Unlock();
  if (vertices) m_geometry.positionBuffer->Unlock();
  if (indices) m_geometry.indexBuffer->Unlock();
  return m_cpuSkinData;
}

}  // namespace qvl
