/*
 * Packs geometry from many meshes into shared vertex and index pools. Allocate extends the
 * caller's segment or starts one and returns the address for its vertices; the index methods
 * record blocks in m_commands, and Flush copies these into the index buffers and turns pending
 * counts into committed ones. Base vertex and index budget belong to the last Allocate, so its
 * indices have to come before the next one. In each pool, committed plus pending is the next free
 * place. EndFrame advances the frame count by which empty pools are reused or destroyed.
 */
#include "engine/graphics/GeneratedSegmentBuilder.h"

#include <algorithm>
#include <cstring>

#include "engine/components/ResourceSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

namespace {

constexpr std::uint32_t kIndexBlock = 2;
constexpr std::int32_t kHeaderWords = 4;
constexpr const char* kShadowMaterialName = "Graphics/shadowMaterial";

// Removes pools that no segment uses and that were emptied long enough ago;
// the last pool moves into the freed place and takes its id.
template <typename Pool, typename Release>
void destroyStalePools(Vector_c<Pool*>& pools, std::uint32_t frame, std::uint32_t age, Release release) {
  // i stays put after a removal, because the pool moved into its place is still untested: with
  // three pools and the first stale, the third moves to 0 and is tested next. The unsigned
  // difference stays right when the frame count wraps.
  for (std::int32_t i = 0; i < pools.Count();) {
    Pool* pool = pools[i];
    if (pool->segmentCount != 0 || frame - pool->emptiedFrame < age) {
      ++i;
      continue;
    }
    release(pool);
    delete pool;
    const std::int32_t last = pools.Count() - 1;
    if (i != last) {
      pools[i] = pools[last];
      // Flush finds index pools by id, so id and position have to agree.
      pools[i]->id = i;
    }
    pools.SetCount(last);
  }
}

}  // namespace

void GeneratedSegment_c::Reset() {
  material = nullptr;
  vertexPool = nullptr;
  indexPool = nullptr;
  declaration = nullptr;
  vertexCount = firstVertex = firstIndex = indexCount = 0;
  boundsMin = {1e10f, 1e10f, 1e10f};
  boundsMax = {-1e10f, -1e10f, -1e10f};
  flags = 0;
  sortKey = 0x8000;
}

GeneratedSegmentBuilder_c::GeneratedSegmentBuilder_c() {
  s_instance = this;
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (resources && Material_c::s_typeIndex >= 0) {
    Resource_c* found = nullptr;
    resources->FindResource(found, Material_c::s_typeIndex, kShadowMaterialName);
    m_shadowMaterial = static_cast<Material_c*>(found);
  }
}

// Only segments in the free list are deleted here. Those still held by meshes are deleted by
// GeneratedMesh_c::ReleaseSegments, which takes that branch once s_instance is null.
GeneratedSegmentBuilder_c::~GeneratedSegmentBuilder_c() {
  while (GeneratedSegment_c* segment = m_freeSegments.First()) delete segment;
  for (GeneratedVertexPool_s* pool : m_vertexPools) {
    UnlockVertices(pool);
    if (pool->buffer) pool->buffer->Release();
    delete pool;
  }
  for (GeneratedIndexPool_s* pool : m_indexPools) {
    if (pool->buffer) pool->buffer->Release();
    delete pool;
  }
  if (m_shadowMaterial) m_shadowMaterial->Release();
  if (s_instance == this) s_instance = nullptr;
}

bool GeneratedSegmentBuilder_c::IsReusable(std::int32_t segmentCount, std::uint32_t emptiedFrame) const {
  // A pool emptied in frame 10 is passed over up to frame 12 and taken from frame 13, when the
  // difference is 3. A pool that has segments is open to more at once.
  return segmentCount > 0 || m_frame - emptiedFrame > kReuseAfterFrames;
}

GeneratedVertexPool_s* GeneratedSegmentBuilder_c::FindVertexPool(std::int32_t count, std::int32_t stride) {
  // The first fit wins. The stride has to match because a pool places its vertices at multiples of
  // one stride.
  for (GeneratedVertexPool_s* pool : m_vertexPools) {
    if (pool->stride == stride && pool->committed + pool->pending + count <= pool->capacity &&
        IsReusable(pool->segmentCount, pool->emptiedFrame))
      return pool;
  }
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  if (!resources) return nullptr;
  GeneratedVertexPool_s* pool = new GeneratedVertexPool_s();
  // 10 vertices make a pool of 4096, 5000 make one of exactly 5000.
  pool->capacity = std::max(count, kMinPoolVertices);
  pool->stride = stride;
  pool->id = m_vertexPools.Count();
  pool->emptiedFrame = m_frame;
  pool->buffer = resources->CreateVertexBuffer(nullptr);
  // A buffer without a device object still holds its place: its locks fail,
  // its vertices go to room of their own and the flush skips its indices.
  if (pool->buffer) pool->buffer->Create(pool->capacity, stride, true);
  m_vertexPools.PushBack(pool);
  return pool;
}

GeneratedIndexPool_s* GeneratedSegmentBuilder_c::FindIndexPool(std::int32_t count) {
  for (GeneratedIndexPool_s* pool : m_indexPools) {
    if (pool->committed + pool->pending + count <= pool->capacity &&
        IsReusable(pool->segmentCount, pool->emptiedFrame))
      return pool;
  }
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  if (!resources) return nullptr;
  GeneratedIndexPool_s* pool = new GeneratedIndexPool_s();
  pool->capacity = std::max(count, kMinPoolIndices);
  pool->id = m_indexPools.Count();
  pool->emptiedFrame = m_frame;
  pool->buffer = resources->CreateIndexBuffer(nullptr);
  if (pool->buffer) pool->buffer->Create(pool->capacity, false, true);
  m_indexPools.PushBack(pool);
  return pool;
}

std::uint8_t* GeneratedSegmentBuilder_c::WritableVertices(GeneratedVertexPool_s* pool) {
  // The lock covers the whole uncommitted rest, so later allocations before the Flush share it.
  // written points at the first pending vertex, but unbacked starts at vertex 0: with stride 32,
  // 100 committed and 20 pending, the address is written + 640 or unbacked + 3840.
  if (!pool->written && pool->buffer)
    pool->written = static_cast<std::uint8_t*>(
        pool->buffer->Lock(pool->stride * pool->committed, pool->stride * (pool->capacity - pool->committed)));
  if (pool->written) return pool->written + static_cast<std::size_t>(pool->pending) * pool->stride;
  if (pool->unbacked.empty()) pool->unbacked.resize(static_cast<std::size_t>(pool->capacity) * pool->stride);
  return pool->unbacked.data() + static_cast<std::size_t>(pool->committed + pool->pending) * pool->stride;
}

void GeneratedSegmentBuilder_c::UnlockVertices(GeneratedVertexPool_s* pool) {
  if (!pool->written) return;
  pool->buffer->Unlock();
  pool->written = nullptr;
}

// Three indices take 7 words, header included. The returned address points into m_commands, so
// callers fill the block before they append another.
std::uint32_t* GeneratedSegmentBuilder_c::AppendBlock(std::uint32_t kind, std::int32_t poolId, std::int32_t first,
                                                      std::int32_t count, std::int32_t words) {
  const std::int32_t start = m_commands.Count();
  // The caller writes every word of the block.
  m_commands.SetCountUninitialised(start + kHeaderWords + words);
  std::uint32_t* block = m_commands.Data() + start;
  block[0] = kind;
  block[1] = static_cast<std::uint32_t>(poolId);
  block[2] = static_cast<std::uint32_t>(first);
  block[3] = static_cast<std::uint32_t>(count);
  return block + kHeaderWords;
}

void* GeneratedSegmentBuilder_c::Allocate(std::int32_t vertexCount, std::int32_t indexCount, Material_c* material,
                                          VertexDeclaration_c* declaration, std::uint32_t flags,
                                          std::uint32_t sortKey, GeneratedSegment_c*& segment) {
  if (!declaration || vertexCount < 0 || indexCount < 0) return nullptr;
  const std::int32_t stride = declaration->GetVertexSize();
  if (stride <= 0) return nullptr;

  // A segment continues only while it wrote last to both of its pools:
  // otherwise its vertices and indices would no longer be one range each.
  const bool continues = segment && segment->vertexPool && segment->indexPool &&
                         segment->vertexPool->lastSegment == segment &&
                         segment->indexPool->lastSegment == segment &&
                         segment->vertexPool->committed + segment->vertexPool->pending + vertexCount <=
                             segment->vertexPool->capacity &&
                         segment->indexPool->committed + segment->indexPool->pending + indexCount <=
                             segment->indexPool->capacity;
  if (!continues) {
    GeneratedVertexPool_s* vertexPool = FindVertexPool(vertexCount, stride);
    GeneratedIndexPool_s* indexPool = FindIndexPool(indexCount);
    // Failing here leaves the caller's segment as it was. A pool just created stays, without
    // segments, until it is used or grows stale.
    if (!vertexPool || !indexPool) return nullptr;
    // The segment is not unlinked here. It stays in the free list until the caller links it into a
    // list of its own, which has to happen before the next Allocate.
    GeneratedSegment_c* fresh = m_freeSegments.First();
    if (!fresh) {
      fresh = new GeneratedSegment_c();
      m_freeSegments.InsertTail(fresh);
    }
    fresh->Reset();
    fresh->material = material;
    fresh->vertexPool = vertexPool;
    fresh->indexPool = indexPool;
    ++vertexPool->segmentCount;
    ++indexPool->segmentCount;
    fresh->declaration = declaration;
    fresh->flags = flags;
    fresh->sortKey = sortKey;
    fresh->firstVertex = vertexPool->committed + vertexPool->pending;
    fresh->firstIndex = indexPool->committed + indexPool->pending;
    segment = fresh;
  }

  GeneratedVertexPool_s* pool = segment->vertexPool;
  pool->lastSegment = segment;
  segment->indexPool->lastSegment = segment;
  // Vertices are reserved at once, but indexCount is only checked against the room and kept as a
  // budget; index places are taken as the indices are recorded.
  m_remainingIndices = indexCount;
  // Base and address are taken before the counts grow, so both name the first new vertex. A
  // segment that starts at 100 and holds 4 vertices gives base 104, and the caller's index 0
  // becomes 104.
  m_baseVertex = segment->firstVertex + segment->vertexCount;
  std::uint8_t* vertices = WritableVertices(pool);
  pool->pending += vertexCount;
  segment->vertexCount += vertexCount;
  return vertices;
}

bool GeneratedSegmentBuilder_c::HasIndexRoom(const GeneratedSegment_c* segment, std::int32_t count) const {
  const GeneratedIndexPool_s* pool = segment->indexPool;
  return pool && count > 0 && pool->committed + pool->pending + count <= pool->capacity;
}

std::int32_t GeneratedSegmentBuilder_c::AddIndices(GeneratedSegment_c* segment, const std::int32_t* values,
                                                   std::int32_t count) {
  // A call that does not fit records nothing and leaves the budget alone. The limit is the pool's
  // room, not the budget.
  if (!segment || !HasIndexRoom(segment, count)) return m_remainingIndices;
  GeneratedIndexPool_s* pool = segment->indexPool;
  std::uint32_t* indices = AppendBlock(kIndexBlock, pool->id, pool->committed + pool->pending, count, count);
  for (std::int32_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(m_baseVertex + values[i]);
  pool->pending += count;
  segment->indexCount += count;
  m_remainingIndices -= count;
  return m_remainingIndices;
}

std::int32_t GeneratedSegmentBuilder_c::AddQuadIndices(GeneratedSegment_c* segment, std::int32_t firstVertex,
                                                       std::int32_t quadCount) {
  const std::int32_t count = 6 * quadCount;
  if (!segment || !HasIndexRoom(segment, count)) return m_remainingIndices;
  GeneratedIndexPool_s* pool = segment->indexPool;
  std::uint32_t* indices = AppendBlock(kIndexBlock, pool->id, pool->committed + pool->pending, count, count);
  // Two quads at a time are twelve words, three whole vector stores; the
  // base is a local, so that the stores need not reload it.
  static constexpr std::uint32_t kPairOffsets[12] = {2, 1, 0, 0, 3, 2, 6, 5, 4, 4, 7, 6};
  using Words4 = std::uint32_t __attribute__((vector_size(16)));
  Words4 pairWords[3];
  std::memcpy(pairWords, kPairOffsets, sizeof pairWords);
  // With m_baseVertex 100, firstVertex 4 and three quads, v starts at 104 and the pair gives 106,
  // 105, 104, 104, 107, 106, 110, 109, 108, 108, 111, 110. v is then 112, and the odd quad adds
  // 114, 113, 112, 112, 115, 114.
  std::uint32_t v = static_cast<std::uint32_t>(m_baseVertex + firstVertex);
  std::uint32_t* out = indices;
  for (std::int32_t pair = 0; pair < quadCount / 2; ++pair, v += 8, out += 12) {
    for (std::int32_t k = 0; k < 3; ++k) {
      const Words4 words = pairWords[k] + v;
      std::memcpy(out + 4 * k, &words, sizeof words);
    }
  }
  if (quadCount % 2 != 0) {
    for (std::int32_t k = 0; k < 6; ++k) out[k] = v + kPairOffsets[k];
  }
  pool->pending += count;
  segment->indexCount += count;
  m_remainingIndices -= count;
  return m_remainingIndices;
}

void GeneratedSegmentBuilder_c::ResetIndexBudget(bool discard) {
  m_remainingIndices = 0;
  // The dropped blocks keep their room in the pools, so that no later block
  // takes a place a segment still counts as its own.
  if (discard) m_commands.RemoveAll();
}

void GeneratedSegmentBuilder_c::Flush() {
  // The zero ends the walk below, even when nothing was recorded, so a block kind must not be 0.
  // Data is read after the push, which may move the words.
  m_commands.PushBack(0);
  IndexBuffer_c* lockedIndices = nullptr;
  std::uint8_t* indexData = nullptr;
  const GeneratedIndexPool_s* indexPool = nullptr;

  const std::uint32_t* word = m_commands.Data();
  while (*word != 0) {
    const std::int32_t poolId = static_cast<std::int32_t>(word[1]);
    const std::int32_t first = static_cast<std::int32_t>(word[2]);
    const std::int32_t count = static_cast<std::int32_t>(word[3]);
    const std::uint32_t* data = word + kHeaderWords;
    GeneratedIndexPool_s* pool = m_indexPools[poolId];
    // Neighbouring blocks of one pool share a lock. If it fails, indexPool still names the pool,
    // so the blocks that follow are skipped without another try, and the null lockedIndices
    // prevents an Unlock.
    if (pool != indexPool) {
      if (lockedIndices) lockedIndices->Unlock();
      indexPool = pool;
      lockedIndices = pool->buffer;
      indexData = lockedIndices
                      ? static_cast<std::uint8_t*>(lockedIndices->Lock(4 * pool->committed, 4 * pool->pending))
                      : nullptr;
      if (!indexData) lockedIndices = nullptr;
    }
    // Only blocks inside the pool's pending range are copied.
    if (indexData && first >= pool->committed && first + count <= pool->committed + pool->pending)
      std::memcpy(indexData + (first - pool->committed) * 4, data, static_cast<std::size_t>(count) * 4);
    word = data + count;
  }
  if (lockedIndices) lockedIndices->Unlock();
  // The counts move only after the copying, which needs the old committed values. Each vertex lock
  // ends first, because written is relative to committed. The sum of both counts is unchanged, so
  // firstVertex and firstIndex of the segments stay valid.
  for (GeneratedVertexPool_s* pool : m_vertexPools) {
    UnlockVertices(pool);
    pool->committed += pool->pending;
    pool->pending = 0;
  }
  for (GeneratedIndexPool_s* pool : m_indexPools) {
    pool->committed += pool->pending;
    pool->pending = 0;
  }
  m_commands.RemoveAll();
}

void GeneratedSegmentBuilder_c::ReleaseSegment(GeneratedSegment_c* segment) {
  if (!segment) return;
  // Room comes back only with the pool's last segment; until then a released range stays taken.
  // The lock ends first because it began at the old committed count.
  if (GeneratedVertexPool_s* pool = segment->vertexPool; pool && --pool->segmentCount == 0) {
    UnlockVertices(pool);
    pool->committed = pool->pending = 0;
    pool->emptiedFrame = m_frame;
    pool->lastSegment = nullptr;
  }
  if (GeneratedIndexPool_s* pool = segment->indexPool; pool && --pool->segmentCount == 0) {
    pool->committed = pool->pending = 0;
    pool->emptiedFrame = m_frame;
    pool->lastSegment = nullptr;
  }
  // Reset clears the pool pointers, so it has to follow the counting above.
  segment->Reset();
  m_freeSegments.InsertTail(segment);
}

void GeneratedSegmentBuilder_c::EndFrame() {
  // Unflushed blocks still name their pools by index.
  if (m_commands.Count() == 0) {
    // Age is tested before the frame is counted: a pool emptied in frame 10 and unused since goes
    // at the end of frame 71 at the earliest.
    destroyStalePools(m_vertexPools, m_frame, kDestroyAfterFrames, [](GeneratedVertexPool_s* pool) {
      if (pool->buffer) pool->buffer->Release();
    });
    destroyStalePools(m_indexPools, m_frame, kDestroyAfterFrames, [](GeneratedIndexPool_s* pool) {
      if (pool->buffer) pool->buffer->Release();
    });
  }
  ++m_frame;
}

}  // namespace qvl
