/*
 * Checks the built-in allocator through its single shared instance: the four-byte header before
 * each block, alignment, reallocation and memory figures. Blocks are taken and returned by direct
 * calls, so the allocator selected for operator new plays no part.
 */
#include "engine/core/memory/Mallocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using qvl::Mallocator_c;

// The pointer must be one the allocator returned, since the header is the four bytes just before
// it.
std::uint32_t HeaderBefore(const void* block) {
  std::uint32_t header;
  std::memcpy(&header, static_cast<const char*>(block) - 4, sizeof header);
  return header;
}

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

TEST(Mallocator, HeaderCountsTheWordsBeforeIt) {
  Mallocator_c& mallocator = Mallocator_c::Instance();
  // With alignment 4 the block starts 4 bytes into the run-time library's
  // block, so no word lies between its start and the header.
  void* packed = mallocator.AllocateAligned(10, 4);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(HeaderBefore(packed), 0xBB000000u);
  mallocator.Free(packed);

  void* block = mallocator.Allocate(10);
  ASSERT_NE(block, nullptr);
  // Only the top byte is compared, because the low bits hold the word count, which varies with how
  // far the block was moved to reach its alignment.
  EXPECT_EQ(HeaderBefore(block) & 0xFF000000u, 0xBB000000u);
  mallocator.Free(block);
}

TEST(Mallocator, BlocksHonourTheirAlignment) {
  Mallocator_c& mallocator = Mallocator_c::Instance();
  for (int i = 0; i < 20; ++i) {
    // Sizes run 1, 8, 15 up to 134, so many are not multiples of 16.
    void* block = mallocator.Allocate(1 + i * 7);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block) % 16, 0u);
    mallocator.Free(block);
  }
  // Alignments below 4 are raised to 4, so 0 is a valid request.
  const std::uint32_t alignments[] = {0, 4, 8, 16, 64, 4096, 1u << 20};
  for (std::uint32_t alignment : alignments) {
    void* block = mallocator.AllocateAligned(100, alignment);
    ASSERT_NE(block, nullptr) << alignment;
    EXPECT_EQ(Address(block) % (alignment < 4 ? 4 : alignment), 0u) << alignment;
    std::memset(block, 1, 100);
    mallocator.Free(block);
  }
  // 48 is not a power of two and is refused.
  EXPECT_EQ(mallocator.AllocateAligned(100, 48), nullptr);
}

TEST(Mallocator, ReallocateKeepsContentsAndAlignment) {
  Mallocator_c& mallocator = Mallocator_c::Instance();
  auto* block = static_cast<unsigned char*>(mallocator.Allocate(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) block[i] = static_cast<unsigned char>(i);
  // Growing from 64 bytes to 65536 will often move the block, so contents and alignment are both
  // checked at the new address.
  auto* grown = static_cast<unsigned char*>(mallocator.Reallocate(block, 1 << 16, 1));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(Address(grown) % 16, 0u);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(grown[i], i);
  mallocator.Free(grown);

  // Reallocating null acts as a plain allocation, and freeing null below does nothing.
  void* fresh = mallocator.Reallocate(nullptr, 8, 1);
  ASSERT_NE(fresh, nullptr);
  mallocator.Free(fresh);
  mallocator.Free(nullptr);
}

TEST(Mallocator, ReportsMachineMemory) {
  Mallocator_c& mallocator = Mallocator_c::Instance();
  EXPECT_EQ(mallocator.GetMemoryBase(), nullptr);
  EXPECT_GT(mallocator.GetTotalSize(), 0u);
  EXPECT_LE(mallocator.GetFreeSize(), mallocator.GetTotalSize());
  EXPECT_EQ(mallocator.GetAllocationSize(nullptr), 0u);
}

}  // namespace
