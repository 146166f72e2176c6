/*
 * Tests an allocator that hands out runs of 128-byte blocks from a region its caller supplies, and
 * a scratch buffer that alternates between two halves. Free runs are filed in classes by length;
 * an allocation splits a run and files the rest. Freed neighbours stay separate until a merge pass
 * joins them, either in Update or inside an Allocate that would otherwise fail. The expected
 * numbers follow from the block shift and region size below and change with them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/VfxBlockAllocator.h"
#include "engine/graphics/VfxScratchBuffer.h"

namespace qvl {
namespace {

// A block is 1 << 7 = 128 bytes.
constexpr std::uint32_t kShift = 7;
// This is 65535 times 128 bytes. The allocator offers 57342 blocks of it; the remainder makes room
// for its own classes and records.
constexpr std::uint32_t kEffectRegion = 0x7FFF80;

// An allocator over a region of its own.
struct Region {
  // The bytes are declared before the allocator, so they exist when it is constructed over them;
  // keep the members in this order.
  explicit Region(std::uint32_t size) : bytes(size), allocator(bytes.data(), size, kShift) {}
  std::vector<std::uint8_t> bytes;
  VfxBlockAllocator allocator;
};

TEST(EffectMemoryTest, LaysTheEffectRegionOutAsBlocksClassesAndRecords) {
  Region region(kEffectRegion);
  const VfxBlockAllocator& a = region.allocator;
  ASSERT_TRUE(a.IsValid());
  EXPECT_EQ(a.GetClassCount(), 16);
  EXPECT_EQ(a.GetBlockCount(), 57342);
  EXPECT_EQ(a.GetFreeBlocks(), 57342);
  // At first all blocks form one free run starting at block 0. Its length of 57342 is at least
  // 32768, or 2 to the 15th, which puts it in class 15.
  EXPECT_EQ(a.ClassHead(15), 0);
  EXPECT_EQ(a.GetHint(), 15);
  EXPECT_EQ(a.GetStatus(), VfxBlockAllocator::kStatusOk);

  std::uint8_t memory[1024];
  EXPECT_FALSE(VfxBlockAllocator(nullptr, 1024, kShift).IsValid());
  EXPECT_FALSE(VfxBlockAllocator(memory, 0, kShift).IsValid());
  EXPECT_FALSE(VfxBlockAllocator(memory, 1024, 0).IsValid());
  // One block's worth of memory is refused too, as it cannot hold a block and the records as well.
  EXPECT_FALSE(VfxBlockAllocator(memory, 128, kShift).IsValid());
}

TEST(EffectMemoryTest, RequestsTakeWholeBlocksSearchedFromTheirClass) {
  struct Case {
    std::uint32_t bytes, blocks, searchClass;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{128, 1, 0}, Case{129, 2, 1}, Case{300, 3, 2}, Case{513, 5, 3}}) {
    Region region(kEffectRegion);
    VfxBlockAllocator& a = region.allocator;
    EXPECT_EQ(a.BlocksFor(c.bytes), c.blocks) << c.bytes;
    // Filing rounds down to a power of two but searching rounds up, so a run found from the search
    // class on is long enough. For 5 blocks the search starts at class 3, with runs of 8 or more;
    // class 2 could offer a run of only 4.
    EXPECT_EQ(VfxBlockAllocator::SearchClass(c.blocks), c.searchClass) << c.bytes;
    void* run = a.Allocate(c.bytes);
    ASSERT_EQ(run, region.bytes.data()) << c.bytes;
    EXPECT_EQ(a.RunLength(0), c.blocks);
    EXPECT_EQ(a.RunClass(0), VfxBlockAllocator::kNone);
    EXPECT_EQ(a.GetFreeBlocks(), 57342 - static_cast<std::int32_t>(c.blocks));
  }
}

TEST(EffectMemoryTest, TheFirstSplitFilesTheRemainderInItsClass) {
  struct Case {
    std::uint32_t blocks, remainderClass;
  };
  // The cases sit at class borders: a remainder of 32767 blocks just misses class 15 and goes to
  // 14, 5 blocks go to class 2 and 1 block to class 0. The allocation takes the front, so the
  // remainder starts at block c.blocks.
  for (const Case& c : {Case{3, 15}, Case{57342 - 32767, 14}, Case{57342 - 5, 2}, Case{57341, 0}}) {
    Region region(kEffectRegion);
    VfxBlockAllocator& a = region.allocator;
    ASSERT_NE(a.Allocate(c.blocks * 128), nullptr) << c.blocks;
    EXPECT_EQ(a.ClassHead(c.remainderClass), c.blocks);
    EXPECT_EQ(a.RunLength(c.blocks), 57342 - c.blocks);
    EXPECT_EQ(a.GetHint(), c.remainderClass);
  }
}

TEST(EffectMemoryTest, FreedNeighboursMergeOnlyWhenAMergePassReachesThem) {
  Region region(kEffectRegion);
  VfxBlockAllocator& a = region.allocator;
  // Blocks 0 and 1 are the neighbours to be joined. Blocks 2 and 5 stay in use as walls, so the
  // pair can join neither them nor the large free run that starts at 6.
  void* first = a.Allocate(1);
  void* second = a.Allocate(1);
  ASSERT_NE(a.Allocate(1), nullptr);
  void* pair = a.Allocate(256);  // blocks 3 and 4
  ASSERT_NE(a.Allocate(1), nullptr);
  ASSERT_TRUE(a.Free(pair));
  ASSERT_TRUE(a.Free(first));
  ASSERT_TRUE(a.Free(second));
  // Freed, not merged: both single blocks sit in class 0, first freed first.
  EXPECT_EQ(a.ClassSize(0), 2);
  EXPECT_EQ(a.ClassHead(0), 0);
  EXPECT_EQ(a.RunNext(0), 1);
  EXPECT_EQ(a.ClassHead(1), 3);

  a.Update();
  EXPECT_EQ(a.ClassSize(0), 0);
  EXPECT_EQ(a.RunLength(0), 2);
  // Block 1 now belongs to the run that starts at block 0, so it has no length of its own.
  EXPECT_EQ(a.RunLength(1), 0);
  // The merged run goes in front of the pair that was already in class 1;
  // the pair, between blocks in use, stays as it was.
  EXPECT_EQ(a.ClassSize(1), 2);
  EXPECT_EQ(a.ClassHead(1), 0);
  EXPECT_EQ(a.RunNext(0), 3);
  EXPECT_EQ(a.GetHint(), 1);
}

TEST(EffectMemoryTest, AFullMergeBeforeRefusingJoinsEveryFreeNeighbour) {
  Region region(64 * 1024);
  VfxBlockAllocator& a = region.allocator;
  const std::uint32_t count = a.GetBlockCount();
  std::vector<void*> runs;
  for (std::uint32_t i = 0; i < count; ++i) runs.push_back(a.Allocate(1));
  EXPECT_EQ(a.Allocate(1), nullptr);
  for (void* run : runs) ASSERT_TRUE(a.Free(run));
  // Every block is a single free run; only merging them all gives room.
  EXPECT_EQ(a.Allocate(count * 128), region.bytes.data());
  EXPECT_EQ(a.GetFreeBlocks(), 0);
}

TEST(EffectMemoryTest, RefusedAndZeroByteRequestsLeaveTheAllocatorUsable) {
  Region region(kEffectRegion);
  VfxBlockAllocator& a = region.allocator;
  void* kept = a.Allocate(1000);
  ASSERT_NE(kept, nullptr);

  EXPECT_EQ(a.Allocate(0), nullptr);
  EXPECT_EQ(a.GetStatus(), VfxBlockAllocator::kStatusZeroBytes);
  // A refusal does not stick: the next valid request succeeds without any reset.
  EXPECT_NE(a.Allocate(1), nullptr);

  // The 1000 bytes took 8 blocks and the single byte 1, so 57333 are left and a request for all
  // 57342 must fail.
  EXPECT_EQ(a.Allocate(57342 * 128), nullptr);
  EXPECT_EQ(a.GetStatus(), VfxBlockAllocator::kStatusExhausted);
  // Rounding this size up by adding 127 in 32 bits would wrap to 126, or zero blocks, so it checks
  // that huge sizes are refused and not mistaken for small ones.
  EXPECT_EQ(a.Allocate(0xFFFFFFFFu), nullptr);
  EXPECT_TRUE(a.IsValid());
  EXPECT_TRUE(a.Free(kept));
  EXPECT_NE(a.Allocate(1), nullptr);
}

TEST(EffectMemoryTest, FreeRefusesPointersThatAreNotTheStartOfARunInUse) {
  Region region(kEffectRegion);
  VfxBlockAllocator& a = region.allocator;
  std::uint8_t* run = static_cast<std::uint8_t*>(a.Allocate(256));
  std::uint8_t* base = region.bytes.data();
  ASSERT_EQ(run, base);
  std::uint8_t outside = 0;
  // In turn: inside a block, the second block of the run, a block that is free, the address just
  // past the last block, and memory outside the region.
  for (std::uint8_t* pointer : {base + 1, base + 128, base + 256, base + 57342 * 128, &outside})
    EXPECT_FALSE(a.Free(pointer)) << (pointer - base);
  EXPECT_TRUE(a.Free(nullptr));
  EXPECT_TRUE(a.Free(run));
  // The second Free is refused, and the free count below shows the two blocks were not added
  // twice.
  EXPECT_FALSE(a.Free(run));
  EXPECT_EQ(a.GetFreeBlocks(), 57342);
}

TEST(EffectMemoryTest, ResetRefusesAllLaterWork) {
  Region region(kEffectRegion);
  VfxBlockAllocator& a = region.allocator;
  void* run = a.Allocate(1);
  a.Reset();
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(a.Allocate(1), nullptr);
  // Even a pointer that was valid before the Reset is refused.
  EXPECT_FALSE(a.Free(run));
}

TEST(EffectMemoryTest, ScratchFlipsBetweenItsHalves) {
  std::uint8_t memory[1024];
  VfxScratchBuffer scratch;
  scratch.Init(memory, sizeof memory);
  ASSERT_TRUE(scratch.IsValid());
  EXPECT_EQ(scratch.GetHalfSize(), 512u);
  EXPECT_EQ(scratch.GetCurrent(), memory);
  // The 1024 bytes split into halves of 512, so the current address goes from memory to memory +
  // 512 and back. A flip also leaves the used count at zero.
  scratch.Flip();
  EXPECT_EQ(scratch.GetCurrent(), memory + 512);
  EXPECT_EQ(scratch.GetIndex(), 1);
  EXPECT_EQ(scratch.GetUsed(), 0u);
  scratch.Flip();
  EXPECT_EQ(scratch.GetCurrent(), memory);
  EXPECT_EQ(scratch.GetIndex(), 0);
  EXPECT_EQ(scratch.GetUsed(), 0u);
  scratch.Reset();
  EXPECT_FALSE(scratch.IsValid());
}

}  // namespace
}  // namespace qvl
