// qvl::GeneratedSegmentBuilder_c: packs the geometry of every generated mesh
// into a few large dynamic vertex and index buffers (pools). Each run of
// geometry with one material, declaration, flags and sort key is a segment:
// a range in one vertex pool and one index pool. Vertices are written
// straight into their pool's buffer, which stays locked from its first
// pending vertex until the Flush. Indices are recorded as blocks of 32-bit
// words, {2, pool id, first index, count} and the indices, and copied into
// the buffers by the Flush. Pools emptied by their last segment are reused
// after three frames and destroyed after 61.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/IList.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class GeneratedSegment_c;
class IndexBuffer_c;
class Material_c;
class VertexBuffer_c;
class VertexDeclaration_c;

struct GeneratedVertexPool_s {
  VertexBuffer_c* buffer = nullptr;
  std::int32_t stride = 0;
  std::int32_t committed = 0;  // vertices in the device buffer
  std::int32_t pending = 0;    // vertices recorded, not flushed
  std::int32_t id = 0;
  std::int32_t segmentCount = 0;
  std::uint32_t emptiedFrame = 0;
  std::int32_t capacity = 0;
  // The segment that allocated in the pool last.
  const GeneratedSegment_c* lastSegment = nullptr;
  // The locked buffer from the first pending vertex on, null when unlocked.
  std::uint8_t* written = nullptr;
  // Room the vertices are written to, and dropped from, when the buffer
  // cannot be locked; as large as the pool, so that it never moves.
  std::vector<std::uint8_t> unbacked;
};

struct GeneratedIndexPool_s {
  IndexBuffer_c* buffer = nullptr;
  std::int32_t committed = 0;
  std::int32_t pending = 0;
  std::int32_t id = 0;
  std::int32_t segmentCount = 0;
  std::uint32_t emptiedFrame = 0;
  std::int32_t capacity = 0;
  const GeneratedSegment_c* lastSegment = nullptr;
};

class GeneratedSegment_c : public IListNode_c {
 public:
  // Empty counts and bounds, sort key 0x8000, no pools.
  void Reset();

  Material_c* material = nullptr;
  GeneratedVertexPool_s* vertexPool = nullptr;
  GeneratedIndexPool_s* indexPool = nullptr;
  VertexDeclaration_c* declaration = nullptr;
  std::int32_t vertexCount = 0;
  std::int32_t firstVertex = 0;
  std::int32_t firstIndex = 0;
  std::int32_t indexCount = 0;
  Vector3_s boundsMin{1e10f, 1e10f, 1e10f};
  Vector3_s boundsMax{-1e10f, -1e10f, -1e10f};
  std::uint32_t flags = 0;
  std::uint32_t sortKey = 0x8000;
};

class GeneratedSegmentBuilder_c {
 public:
  static constexpr std::int32_t kMinPoolVertices = 4096;
  static constexpr std::int32_t kMinPoolIndices = 6144;
  static constexpr std::uint32_t kReuseAfterFrames = 2;
  static constexpr std::uint32_t kDestroyAfterFrames = 61;

  // Sets the global pointer; holds the shadow material when one is loaded.
  GeneratedSegmentBuilder_c();
  ~GeneratedSegmentBuilder_c();
  GeneratedSegmentBuilder_c(const GeneratedSegmentBuilder_c&) = delete;
  GeneratedSegmentBuilder_c& operator=(const GeneratedSegmentBuilder_c&) = delete;

  static GeneratedSegmentBuilder_c* GetInstance() { return s_instance; }

  // Room for vertexCount vertices of the declaration: in segment when it
  // can continue (same pools, room in both, and nothing else allocated in
  // them since), else in a new segment taken from the free list. Returns
  // the segment through segment and the address to write the vertices to;
  // null when no pool can be made.
  void* Allocate(std::int32_t vertexCount, std::int32_t indexCount, Material_c* material,
                 VertexDeclaration_c* declaration, std::uint32_t flags, std::uint32_t sortKey,
                 GeneratedSegment_c*& segment);
  // Records indices relative to the first vertex of the last Allocate;
  // returns the index budget left of that allocation. Indices beyond the
  // room of the segment's index pool are not recorded.
  std::int32_t AddIndices(GeneratedSegment_c* segment, const std::int32_t* values, std::int32_t count);
  // Two triangles per quad of four vertices: v+2, v+1, v, v, v+3, v+2.
  std::int32_t AddQuadIndices(GeneratedSegment_c* segment, std::int32_t firstVertex, std::int32_t quadCount);
  // Clears the index budget; with discard, the unflushed blocks are dropped.
  void ResetIndexBudget(bool discard);
  // Copies the recorded index blocks into the pools' buffers and unlocks
  // the vertex pools.
  void Flush();
  // Gives a segment back: its pools lose a user, and a pool left without
  // users starts empty again.
  void ReleaseSegment(GeneratedSegment_c* segment);
  // Destroys long-unused pools (not while blocks wait for a flush) and
  // counts the frame.
  void EndFrame();

  Material_c* GetShadowMaterial() const { return m_shadowMaterial; }
  std::int32_t GetFrame() const { return static_cast<std::int32_t>(m_frame); }
  const Vector_c<GeneratedVertexPool_s*>& GetVertexPools() const { return m_vertexPools; }
  const Vector_c<GeneratedIndexPool_s*>& GetIndexPools() const { return m_indexPools; }
  const IList_c<GeneratedSegment_c>& GetFreeSegments() const { return m_freeSegments; }
  // The recorded blocks not flushed yet.
  const Vector_c<std::uint32_t>& GetCommands() const { return m_commands; }

 private:
  bool IsReusable(std::int32_t segmentCount, std::uint32_t emptiedFrame) const;
  bool HasIndexRoom(const GeneratedSegment_c* segment, std::int32_t count) const;
  GeneratedVertexPool_s* FindVertexPool(std::int32_t count, std::int32_t stride);
  GeneratedIndexPool_s* FindIndexPool(std::int32_t count);
  // Where the pool's next vertex is written: its locked buffer, or the
  // pool's own room when the buffer cannot be locked.
  std::uint8_t* WritableVertices(GeneratedVertexPool_s* pool);
  static void UnlockVertices(GeneratedVertexPool_s* pool);
  // Appends a block header and room for words words; returns the room.
  std::uint32_t* AppendBlock(std::uint32_t kind, std::int32_t poolId, std::int32_t first, std::int32_t count,
                             std::int32_t words);

  static inline GeneratedSegmentBuilder_c* s_instance = nullptr;

  Vector_c<std::uint32_t> m_commands;
  std::uint32_t m_frame = 0;
  std::int32_t m_remainingIndices = 0;
  std::int32_t m_baseVertex = 0;
  Vector_c<GeneratedVertexPool_s*> m_vertexPools;
  Vector_c<GeneratedIndexPool_s*> m_indexPools;
  IList_c<GeneratedSegment_c> m_freeSegments;
  Material_c* m_shadowMaterial = nullptr;
};

}  // namespace qvl
