// qvl::QVLGFx_Simple_Mesh_Cache_c: where the kit's meshes are kept for the
// frame that draws them. Each prepared primitive gets one block from the
// engine allocator holding its vertices in the primitive's format (rounded
// up to 16 bytes) and its 16-bit indices after them; the renderer reads them
// back when it transforms the vertices on the CPU. Items used in a frame are
// counted; at the end of the frame the blocks of the frame are given back. The
// cache's eleven parameter words follow the kit's order: word 0 the memory
// reserved, word 1 the most it may hold, word 4 the staging buffer's size.
// Blocks are freed once the render sync the cache is built with says the
// draws that read them are done.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/Renderer.h"

namespace qvl {

struct QVLGFx_MeshCacheItem_s : uikit::MeshCacheItem {
  uikit::VertexFormat format = uikit::VertexFormat::kXYfColourUV;
  std::uint8_t* block = nullptr;  // in one of the cache's memory areas
  std::size_t blockSize = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t indexCount = 0;
  const std::uint8_t* Vertices() const { return block; }
  const std::uint16_t* Indices() const;
  std::size_t indexOffset = 0;
};

class QVLGFx_Simple_Mesh_Cache_c : public uikit::MeshCache {
 public:
  using Params_t = std::array<std::uint32_t, 11>;
  static constexpr Params_t kRendererParams = {3145728, 16777216, 3145728, 10485760,
                                               2097152, 262144,   24,      5,
                                               8192,    16384,    6144};

  // The sync tells when the draws that read a frame's blocks are done.
  explicit QVLGFx_Simple_Mesh_Cache_c(uikit::RenderSync& sync) : m_sync(sync) {}

  // Copies the words, forcing word 6 to 1, word 5 to at least 262144 and
  // word 7 to 0x40000000; resizes the staging buffer when word 4 changed
  // (false, keeping the old size, when that fails) and re-reserves the
  // memory when word 0 or 2 changed.
  bool SetParams(const Params_t& params);
  const Params_t& GetParams() const { return m_params; }
  std::size_t GetStagingSize() const { return m_staging.size(); }
  int GetReserveCount() const { return m_reserves; }

  // The item of the primitive's mesh, null when the cache is full or the
  // mesh holds an index outside its vertices.
  uikit::MeshCacheItem* PreparePrimitive(const uikit::Primitive& mesh) override;
  // The item was drawn this frame.
  void MarkUsed(const QVLGFx_MeshCacheItem_s& item);
  // Frees the frame's items once the draws that read them are done.
  void EndFrame();

  std::size_t GetUsedBytes() const { return m_usedBytes; }
  std::size_t GetHeldBytes() const { return m_heldBytes; }
  std::size_t GetItemCount() const { return m_itemCount; }

  QVLGFx_Simple_Mesh_Cache_c(const QVLGFx_Simple_Mesh_Cache_c&) = delete;
  QVLGFx_Simple_Mesh_Cache_c& operator=(const QVLGFx_Simple_Mesh_Cache_c&) = delete;
  ~QVLGFx_Simple_Mesh_Cache_c() override;

 private:
  // A memory area from the engine allocator, used from its start each frame.
  struct Area_s {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  static constexpr std::size_t kAreaSize = 256 * 1024;

  bool ResizeStaging(std::size_t size);
  // A block of the size (a multiple of 16) for this frame; null when no
  // memory can be had.
  std::uint8_t* Carve(std::size_t size);

  uikit::RenderSync& m_sync;
  Params_t m_params{};
  std::vector<std::uint8_t> m_staging;
  std::vector<Area_s> m_areas;
  std::size_t m_currentArea = 0;
  // Items are kept from frame to frame; the first m_itemCount are this
  // frame's.
  std::vector<std::unique_ptr<QVLGFx_MeshCacheItem_s>> m_items;
  std::size_t m_itemCount = 0;
  std::size_t m_heldBytes = 0;
  std::size_t m_usedBytes = 0;
  int m_reserves = 0;
};

}  // namespace qvl
