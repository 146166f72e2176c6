/*
 * Checks that memory blocks return to the allocator that supplied them, even after another one has
 * been installed. A counting allocator tracks outstanding bytes, which must fall back to zero once
 * the containers or objects are gone. The installed allocator is global state, so each test puts
 * the built-in one back before its local allocator dies.
 */
#include "platform/animkit/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/animkit/AnimKit.h"
#include "platform/animkit/Transform.h"

namespace {

class CountingAllocator : public animkit::Allocator {
 public:
  void* BlockAlloc(std::size_t size) override {
    ++allocations;
    bytes += size;
    // The size is rounded up to a multiple of 16, as aligned_alloc wants a multiple of the
    // alignment: 56 becomes 64. The counter keeps the unrounded size, so the free must report the
    // size first asked for.
    return std::aligned_alloc(animkit::kBlockAlignment, (size + 15) & ~std::size_t(15));
  }
  void BlockFree(void* block, std::size_t size) override {
    bytes -= size;
    std::free(block);
  }
  int allocations = 0;
  std::size_t bytes = 0;
};

TEST(MemoryTest, BlocksComeFromTheInstalledAllocatorAndGoBackToTheirSource) {
  CountingAllocator counting;
  animkit::KitVector<int> before(10);  // from the built-in allocator
  animkit::setAllocator(&counting);
  {
    animkit::KitVector<double> values(7);
    EXPECT_EQ(counting.allocations, 1);
    EXPECT_EQ(counting.bytes, 7 * sizeof(double));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % animkit::kBlockAlignment, 0u);
    // The vector is still alive here, so its block must find its way back to the counting
    // allocator without being the installed one.
    animkit::setAllocator(nullptr);
  }
  EXPECT_EQ(counting.bytes, 0u);
  before.clear();
  before.shrink_to_fit();
}

TEST(MemoryTest, KitObjectsGoBackToTheAllocatorTheyCameFrom) {
  CountingAllocator counting;
  animkit::setAllocator(&counting);
  animkit::KitPtr<animkit::Transform> object = animkit::makeKit<animkit::Transform>();
  animkit::setAllocator(nullptr);
  EXPECT_EQ(counting.bytes, sizeof(animkit::Transform));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object.get()) % animkit::kBlockAlignment, 0u);
  object.reset();
  EXPECT_EQ(counting.bytes, 0u);
}

TEST(MemoryTest, KitStartUpInstallsTheAllocatorAndSizesThePool) {
  CountingAllocator counting;
  animkit::AnimKit single(1);
  ASSERT_TRUE(single.Init(&counting));
  EXPECT_EQ(animkit::currentAllocator(), &counting);
  // One thread is left for the caller: 1 hardware thread gives no workers, 8 give 7.
  single.CreateThreadPool(single.HardwareThreadCount() - 1);
  EXPECT_EQ(single.WorkerCount(), 0);
  animkit::AnimKit eight(8);
  eight.CreateThreadPool(eight.HardwareThreadCount() - 1);
  EXPECT_EQ(eight.WorkerCount(), 7);
  EXPECT_GE(animkit::AnimKit().HardwareThreadCount(), 1);
  animkit::setAllocator(nullptr);
}

}  // namespace
