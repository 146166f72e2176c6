/*
 * Copies meshes into blocks carved from memory areas that are reused from frame to frame, and
 * hands out items that point at those blocks. PreparePrimitive checks and copies a mesh, Carve
 * finds its space, and EndFrame rewinds the areas and the item count together, so no item may be
 * used after it. The held total is checked against parameter word 1, which starts at 0, so
 * SetParams must run before any mesh can be prepared.
 */
#include "engine/ui/QVLGFxMeshCache.h"

#include <cstring>
#include <new>

#include "engine/core/memory/Memory.h"

namespace qvl {

QVLGFx_Simple_Mesh_Cache_c::~QVLGFx_Simple_Mesh_Cache_c() {
  for (Area_s& area : m_areas) ::operator delete(area.data);
}

const std::uint16_t* QVLGFx_MeshCacheItem_s::Indices() const {
  return reinterpret_cast<const std::uint16_t*>(block + indexOffset);
}

bool QVLGFx_Simple_Mesh_Cache_c::ResizeStaging(std::size_t size) {
  try {
    m_staging.resize(size);
    m_staging.shrink_to_fit();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool QVLGFx_Simple_Mesh_Cache_c::SetParams(const Params_t& params) {
  Params_t next = params;
  next[6] = 1;
  if (next[5] < 262144) next[5] = 262144;
  next[7] = 0x40000000u;
  const Params_t previous = m_params;
  const bool stagingChanged = next[4] != previous[4];
  m_params = next;
  if (stagingChanged && !ResizeStaging(next[4])) {
    // The staging buffer keeps its old size, and the words say so.
    m_params[4] = previous[4];
    return false;
  }
  // EndFrame takes back the current blocks, so a change of either word also ends the life of items
  // already handed out.
  if (next[0] != previous[0] || next[2] != previous[2]) {
    EndFrame();
    if (next[0] != 0) ++m_reserves;
  }
  return true;
}

uikit::MeshCacheItem* QVLGFx_Simple_Mesh_Cache_c::PreparePrimitive(const uikit::Primitive& mesh) {
  const std::size_t vertexSize = uikit::vertexFormatSize(mesh.vertexFormat);
  const std::size_t vertexBytes = vertexSize * mesh.vertexCount;
  if (mesh.vertices.size() < vertexBytes) return nullptr;
  for (std::uint16_t index : mesh.indices) {
    if (index >= mesh.vertexCount) return nullptr;
  }
  // Padding keeps the indices 16-byte aligned within the block: 60 vertex bytes round to 64, six
  // indices bring the size to 76, and 80 are carved.
  const std::size_t rounded = (vertexBytes + 15) & ~static_cast<std::size_t>(15);
  const std::size_t size = rounded + mesh.indices.size() * 2;
  if (size == 0 || m_heldBytes + size > m_params[1]) return nullptr;
  const std::size_t carved = (size + 15) & ~static_cast<std::size_t>(15);
  std::uint8_t* block = Carve(carved);
  if (!block) return nullptr;
  std::memcpy(block, mesh.vertices.data(), vertexBytes);
  std::memcpy(block + rounded, mesh.indices.data(), mesh.indices.size() * 2);
  // Items are held by pointer, so growing the vector does not move those already handed out.
  if (m_itemCount == m_items.size()) m_items.push_back(std::make_unique<QVLGFx_MeshCacheItem_s>());
  QVLGFx_MeshCacheItem_s& item = *m_items[m_itemCount++];
  item.format = mesh.vertexFormat;
  item.block = block;
  item.blockSize = size;
  item.vertexCount = mesh.vertexCount;
  item.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
  item.indexOffset = rounded;
  m_heldBytes += size;
  return &item;
}

void QVLGFx_Simple_Mesh_Cache_c::MarkUsed(const QVLGFx_MeshCacheItem_s& item) {
  m_usedBytes += item.blockSize;
}

std::uint8_t* QVLGFx_Simple_Mesh_Cache_c::Carve(std::size_t size) {
  // An area passed over for a large block is not tried again until EndFrame, even if smaller
  // blocks would fit.
  for (; m_currentArea < m_areas.size(); ++m_currentArea) {
    Area_s& area = m_areas[m_currentArea];
    if (area.size - area.used >= size) {
      std::uint8_t* block = area.data + area.used;
      area.used += size;
      return block;
    }
  }
  Area_s area;
  area.size = size > kAreaSize ? size : kAreaSize;
  area.data = static_cast<std::uint8_t*>(memAlloc(area.size));
  if (!area.data) return nullptr;
  area.used = size;
  m_areas.push_back(area);
  m_currentArea = m_areas.size() - 1;
  return area.data;
}

void QVLGFx_Simple_Mesh_Cache_c::EndFrame() {
  // The wait must come before the rewind, or new meshes could overwrite blocks still being read.
  const std::uint64_t fence = m_sync.IssueFence();
  if (m_sync.IsPending(fence)) m_sync.WaitFence(fence);
  m_itemCount = 0;
  for (Area_s& area : m_areas) area.used = 0;
  m_currentArea = 0;
  m_heldBytes = 0;
  m_usedBytes = 0;
}

}  // namespace qvl
