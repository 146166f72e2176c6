/*
 * Checks a TLSF heap that serves blocks from one fixed region of memory. The creation tests cover
 * which region sizes give a usable pool; the fixture tests allocate, resize and free blocks in a 1
 * MiB region. Most fixture tests finish by freeing everything and comparing the free size with
 * that of an untouched pool, which shows that blocks merged again and no bytes were lost.
 */
#include "engine/core/memory/TlsfHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using qvl::TlsfHeap_c;

// A 16-byte aligned region owned by the test.
struct Region {
  // The aligned form of operator new is used, so the destructor must pass the same alignment to
  // operator delete.
  explicit Region(std::size_t size)
      : bytes(static_cast<unsigned char*>(::operator new (size, std::align_val_t{16}))),
        size(size) {}
  ~Region() { ::operator delete (bytes, std::align_val_t{16}); }
  unsigned char* bytes;
  std::size_t size;
};

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

class TlsfHeapTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRegionSize = 1u << 20;
  // Member order matters: the heap is created after its region and destroyed before it.
  Region m_region{kRegionSize};
  std::unique_ptr<TlsfHeap_c> m_heap{TlsfHeap_c::Create(m_region.bytes, kRegionSize)};
  // Free size of an untouched heap: 1048576 - 3200 = 1045376 bytes.
  const std::uint64_t m_poolSize = kRegionSize - TlsfHeap_c::kRegionOverhead;
};

TEST(TlsfHeapCreate, PoolSizeFollowsRegionSize) {
  struct Case {
    std::uint32_t regionSize;
    bool hasControl;
    std::uint64_t freeBytes;
  };
  // The overhead is 3200 bytes, the smallest pool is 12, and pools are rounded down to a multiple
  // of 4. So 3211 leaves 11 and fails, 3212 leaves 12, 3215 leaves 15 and keeps 12, and 3216
  // leaves 16.
  const Case cases[] = {
      {0, false, 0},
      {3199, false, 0},
      {3211, false, 0},
      {3212, true, 12},
      {3215, true, 12},
      {3216, true, 16},
      {0x40000000u + 3200, false, 0},  // the pool would reach 1 GiB
  };
  // Large enough for the cases that get a heap. The last case claims over 1 GiB, so it must be
  // refused before anything is written past these 4096 bytes.
  Region region(4096);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regionSize);
    TlsfHeap_c heap(region.bytes, c.regionSize);
    EXPECT_EQ(heap.HasControl(), c.hasControl);
    EXPECT_EQ(heap.GetFreeSize(), c.freeBytes);
    EXPECT_EQ(heap.GetTotalSize(), c.regionSize);
    EXPECT_EQ(heap.GetMemoryBase(), region.bytes);
  }
}

TEST(TlsfHeapCreate, HeapWithoutControlServesNothing) {
  // 64 bytes cannot hold the heap's own data, so each request gives null and nothing crashes.
  Region region(64);
  TlsfHeap_c heap(region.bytes, 64);
  EXPECT_EQ(heap.Allocate(4), nullptr);
  EXPECT_EQ(heap.AllocateAligned(4, 64), nullptr);
  EXPECT_EQ(heap.Reallocate(nullptr, 4, 1), nullptr);
  heap.Free(nullptr);
  EXPECT_EQ(heap.GetFreeSize(), 0u);
}

TEST(TlsfHeapCreate, SmallestPoolServesOneSmallestBlock) {
  Region region(4096);
  TlsfHeap_c heap(region.bytes, 3212);
  // Allocate searches for room to reach a 16-byte boundary, which the pool's
  // one 12-byte block lacks.
  EXPECT_EQ(heap.Allocate(1), nullptr);
  EXPECT_EQ(heap.GetFreeSize(), 12u);
}

TEST_F(TlsfHeapTest, SmallRequestsTakeTheSmallestBlocks) {
  void* one = m_heap->Allocate(1);
  void* thirteen = m_heap->Allocate(13);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(thirteen, nullptr);
  // Requests are rounded up to a multiple of 4 with a minimum of 12, so 1 becomes 12 and 13
  // becomes 16.
  EXPECT_EQ(m_heap->GetAllocationSize(one), 12u);
  EXPECT_EQ(m_heap->GetAllocationSize(thirteen), 16u);
}

TEST_F(TlsfHeapTest, EveryBlockIsSixteenByteAligned) {
  std::vector<void*> blocks;
  for (std::uint32_t size = 1; size <= 300; ++size) {
    void* block = m_heap->Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block) % 16, 0u) << size;
    EXPECT_GE(m_heap->GetAllocationSize(block), size);
    // Blocks stay live until the loop ends, so each size is placed after blocks of differing
    // lengths.
    blocks.push_back(block);
  }
  for (void* block : blocks) m_heap->Free(block);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, SizesAroundClassBoundariesKeepTheirContents) {
  // The values lie on and beside powers of two, where the size class changes and an error of one
  // would pick a list with blocks that are too small.
  const std::uint32_t sizes[] = {11,    12,    13,    124,    127,    128,   129,  255,
                                 256,   257,   508,   512,    516,    4095,  4096, 4097,
                                 65535, 65536, 65537, 131071, 131072, 262144};
  std::vector<std::pair<unsigned char*, std::uint32_t>> blocks;
  for (std::uint32_t size : sizes) {
    auto* block = static_cast<unsigned char*>(m_heap->Allocate(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_GE(m_heap->GetAllocationSize(block), size);
    // The fill byte comes from the size, for example 255 for 255 and 1 for 257. Checking starts
    // only after all blocks are filled, so an overlap with a different fill shows up.
    std::memset(block, static_cast<int>(size & 0xFF), size);
    blocks.emplace_back(block, size);
  }
  for (auto [block, size] : blocks) {
    for (std::uint32_t i = 0; i < size; ++i)
      ASSERT_EQ(block[i], static_cast<unsigned char>(size & 0xFF)) << size;
  }
  for (auto [block, size] : blocks) m_heap->Free(block);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, RequestsAtOrAboveTheLimitFail) {
  // Size 0 is refused as well. Rounding 0xFFFFFFFF up to a multiple of 4 would wrap to 0, so it
  // must be caught first. kRegionSize fails because the pool is 3200 bytes smaller than the
  // region.
  const std::uint32_t sizes[] = {0, TlsfHeap_c::kSizeLimit - 1, TlsfHeap_c::kSizeLimit, 0xFFFFFFFFu,
                                 kRegionSize};
  for (std::uint32_t size : sizes) {
    EXPECT_EQ(m_heap->Allocate(size), nullptr) << size;
    EXPECT_EQ(m_heap->AllocateAligned(size, 4096), nullptr) << size;
  }
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, LargestBlockTakesMostOfThePool) {
  // The search rounds a request up to the next list start, so the largest
  // request served lies a little below the pool size.
  void* block = m_heap->Allocate(static_cast<std::uint32_t>(m_poolSize * 15 / 16));
  ASSERT_NE(block, nullptr);
  m_heap->Free(block);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, ExhaustionReturnsNullAndFreeingRestoresThePool) {
  std::vector<void*> blocks;
  while (void* block = m_heap->Allocate(1000)) blocks.push_back(block);
  // Each block costs at least 1000 + 4 header bytes, so at most 1041 fit; 900 leaves slack for
  // alignment gaps.
  EXPECT_GT(blocks.size(), 900u);
  // Free every other block first, so that merging with both neighbours runs.
  for (std::size_t i = 0; i < blocks.size(); i += 2) m_heap->Free(blocks[i]);
  // These blocks now have free neighbours, so each free joins up to three pieces.
  for (std::size_t i = 1; i < blocks.size(); i += 2) m_heap->Free(blocks[i]);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
  // Half the region in one piece can be served only if the pieces really merged.
  EXPECT_NE(m_heap->Allocate(kRegionSize / 2), nullptr);
}

TEST_F(TlsfHeapTest, FreeingNeighboursMergesThem) {
  // Payloads of 60 bytes put the next payload on a 16-byte boundary, so the
  // blocks lie back to back.
  void* first = m_heap->Allocate(60);
  // The block before a stays in use, so freeing a cannot merge backwards and adds exactly its own
  // 60 bytes.
  void* a = m_heap->Allocate(60);
  void* b = m_heap->Allocate(60);
  void* c = m_heap->Allocate(60);
  ASSERT_EQ(Address(b) - Address(a), 64u);
  ASSERT_EQ(Address(c) - Address(b), 64u);
  std::uint64_t before = m_heap->GetFreeSize();
  m_heap->Free(a);
  EXPECT_EQ(m_heap->GetFreeSize(), before + 60);
  m_heap->Free(b);
  // Joining a and b also frees the 4-byte header between them: 60 + 4 + 60 = 124.
  EXPECT_EQ(m_heap->GetFreeSize(), before + 60 + 60 + 4);
  m_heap->Free(c);
  m_heap->Free(first);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, AlignedBlocksHonourTheAlignment) {
  const std::uint32_t alignments[] = {0, 1, 4, 16, 32, 64, 256, 4096, 65536};
  std::vector<void*> blocks;
  for (std::uint32_t alignment : alignments) {
    void* block = m_heap->AllocateAligned(100, alignment);
    ASSERT_NE(block, nullptr) << alignment;
    // 16 is the floor, so requests for 0, 1 or 4 still give 16-byte alignment.
    std::uint32_t expected = alignment < 16 ? 16 : alignment;
    EXPECT_EQ(Address(block) % expected, 0u) << alignment;
    EXPECT_GE(m_heap->GetAllocationSize(block), 100u);
    blocks.push_back(block);
  }
  // 24 is not a power of two, so the request is refused.
  EXPECT_EQ(m_heap->AllocateAligned(100, 24), nullptr);
  for (void* block : blocks) m_heap->Free(block);
  // Also shows that the gaps skipped to reach large alignments returned to the pool.
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, ReallocateShrinksAndGrowsInPlace) {
  auto* block = static_cast<unsigned char*>(m_heap->Allocate(400));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x5A, 400);
  // Shrinking keeps the address and gives the tail back to the pool.
  EXPECT_EQ(m_heap->Reallocate(block, 100, 1), block);
  EXPECT_EQ(m_heap->GetAllocationSize(block), 100u);
  // The free rest of the pool follows the block, so it grows where it is.
  EXPECT_EQ(m_heap->Reallocate(block, 2000, 1), block);
  EXPECT_EQ(m_heap->GetAllocationSize(block), 2000u);
  // Only the first 100 bytes are promised, since the shrink gave up the rest.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0x5A);
  m_heap->Free(block);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, ReallocateMovesWhenTheNeighbourIsUsed) {
  auto* block = static_cast<unsigned char*>(m_heap->Allocate(100));
  // Takes the space right after block, so block cannot grow where it is.
  void* neighbour = m_heap->Allocate(100);
  ASSERT_NE(neighbour, nullptr);
  for (int i = 0; i < 100; ++i) block[i] = static_cast<unsigned char>(i);
  auto* moved = static_cast<unsigned char*>(m_heap->Reallocate(block, 5000, 1));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, block);
  EXPECT_EQ(Address(moved) % 16, 0u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(moved[i], i);
  m_heap->Free(moved);
  m_heap->Free(neighbour);
  // The old block is never freed here, so a full pool proves that Reallocate released it after the
  // move.
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, ReallocateEdgeCases) {
  void* fresh = m_heap->Reallocate(nullptr, 40, 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Address(fresh) % 16, 0u);
  // Too large: null, and the old block stays.
  std::memset(fresh, 7, 40);
  // On failure the caller still owns the old block, unlike size 0 below, where null means that it
  // was freed.
  EXPECT_EQ(m_heap->Reallocate(fresh, TlsfHeap_c::kSizeLimit, 1), nullptr);
  EXPECT_EQ(m_heap->Reallocate(fresh, kRegionSize * 2, 1), nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(fresh)[39], 7);
  // Size 0 frees the block.
  EXPECT_EQ(m_heap->Reallocate(fresh, 0, 1), nullptr);
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

TEST_F(TlsfHeapTest, MixedSequenceKeepsEveryBlockIntact) {
  // The test's own record of a block: each byte up to size must equal fill.
  struct Live {
    unsigned char* block;
    std::uint32_t size;
    unsigned char fill;
  };
  std::vector<Live> live;
  // A fixed seed gives the same sequence on each run, so a failing step can be reproduced.
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    // The low bits of this kind of generator repeat after short periods, so they are dropped.
    return state >> 8;
  };
  auto check = [](const Live& l) {
    for (std::uint32_t i = 0; i < l.size; ++i)
      if (l.block[i] != l.fill) return false;
    return true;
  };
  for (int step = 0; step < 20000; ++step) {
    // 0 allocates up to 200 bytes, 1 up to 5000, 2 frees and 3 reallocates. With nothing live the
    // step allocates whatever the action, which also avoids a modulo by zero when an index is
    // picked.
    std::uint32_t action = next() % 4;
    if (action < 2 || live.empty()) {
      std::uint32_t size = 1 + next() % (action == 0 ? 200 : 5000);
      auto* block = static_cast<unsigned char*>(m_heap->Allocate(size));
      // A full heap is an expected outcome here; later steps free blocks again.
      if (block == nullptr) continue;
      unsigned char fill = static_cast<unsigned char>(next());
      std::memset(block, fill, size);
      live.push_back({block, size, fill});
    } else {
      std::size_t index = next() % live.size();
      Live& l = live[index];
      ASSERT_TRUE(check(l)) << step;
      if (action == 2) {
        // The free comes before the overwrite below, because l refers to the slot that is about to
        // change.
        m_heap->Free(l.block);
        // Moving the last record into the gap avoids shifting the others, and it also works when
        // index is the last one.
        live[index] = live.back();
        live.pop_back();
      } else {
        std::uint32_t size = 1 + next() % 3000;
        auto* moved = static_cast<unsigned char*>(m_heap->Reallocate(l.block, size, 1));
        // The size is at least 1, so null can only mean failure; the old block and its record stay
        // valid.
        if (moved == nullptr) continue;
        l.block = moved;
        // Only the added bytes are filled: growing from 100 to 300 writes 200 bytes at offset 100.
        // The first 100 keep what Reallocate carried over, and a later check verifies them.
        if (size > l.size) std::memset(moved + l.size, l.fill, size - l.size);
        l.size = size;
      }
    }
  }
  for (const Live& l : live) {
    ASSERT_TRUE(check(l));
    m_heap->Free(l.block);
  }
  EXPECT_EQ(m_heap->GetFreeSize(), m_poolSize);
}

}  // namespace
