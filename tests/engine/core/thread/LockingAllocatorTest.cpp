/*
 * Checks an allocator that puts a lock around another one: it destroys the allocator it wraps,
 * forwards calls to it, serves eight threads at once and can act as the default for threads that
 * have none of their own. Most of the tests use LockedHeap, and a free size that returns to its
 * starting value shows that no block was lost.
 */
#include "engine/core/thread/LockingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/memory/Mallocator.h"
#include "engine/core/memory/Memory.h"
#include "engine/core/memory/TlsfHeap.h"

namespace {

using qvl::Allocator_c;
using qvl::LockingAllocator_c;
using qvl::Mallocator_c;
using qvl::TlsfHeap_c;

constexpr std::uint32_t kRegionSize = 4u << 20;

// A locked TLSF heap over a region from the built-in allocator.
struct LockedHeap {
  LockedHeap()
      : region(Mallocator_c::Instance().Allocate(kRegionSize)),
        locking(TlsfHeap_c::Create(region, kRegionSize)) {}
  ~LockedHeap() { Mallocator_c::Instance().Free(region); }
  // Declared before locking, because members are initialized in declaration order and the heap is
  // created inside this region.
  void* region;
  LockingAllocator_c locking;
};

// A stub whose allocations return null; its one effect is to set the caller's flag when it is
// destroyed.
class CountingAllocator : public Allocator_c {
 public:
  explicit CountingAllocator(bool* destroyed) : m_destroyed(destroyed) {}
  ~CountingAllocator() override { *m_destroyed = true; }
  void* Allocate(std::uint32_t) override { return nullptr; }
  void Free(void*) override {}
  void* AllocateAligned(std::uint32_t, std::uint32_t) override { return nullptr; }
  void* Reallocate(void*, std::uint32_t, std::int32_t) override { return nullptr; }
  void* GetMemoryBase() override { return nullptr; }
  std::uint64_t GetTotalSize() override { return 0; }
  std::uint64_t GetFreeSize() override { return 0; }

 private:
  bool* m_destroyed;
};

TEST(LockingAllocator, DestroysTheAllocatorItServes) {
  bool destroyed = false;
  { LockingAllocator_c locking(new CountingAllocator(&destroyed)); }
  EXPECT_TRUE(destroyed);
}

TEST(LockingAllocator, ForwardsToTheInnerHeap) {
  LockedHeap heap;
  LockingAllocator_c& locking = heap.locking;
  EXPECT_EQ(locking.GetMemoryBase(), heap.region);
  EXPECT_EQ(locking.GetTotalSize(), kRegionSize);
  const std::uint64_t pool = locking.GetFreeSize();
  EXPECT_EQ(pool, kRegionSize - TlsfHeap_c::kRegionOverhead);

  void* block = locking.Allocate(1);
  // The one-byte request is rounded up by the heap, and the size reported is what the block can
  // hold.
  EXPECT_EQ(locking.GetAllocationSize(block), 12u);
  void* aligned = locking.AllocateAligned(10, 256);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 256, 0u);
  block = locking.Reallocate(block, 3000, 1);
  EXPECT_GE(locking.GetAllocationSize(block), 3000u);
  locking.Free(block);
  locking.Free(aligned);
  locking.Free(nullptr);
  EXPECT_EQ(locking.GetFreeSize(), pool);
}

TEST(LockingAllocator, ManyThreadsShareOneHeap) {
  LockedHeap heap;
  const std::uint64_t pool = heap.locking.GetFreeSize();
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the counts need no lock.
  std::vector<int> corrupted(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&heap, &corrupted, t] {
      std::vector<unsigned char*> mine;
      for (int i = 0; i < 3000; ++i) {
        // Sizes run from 16 to 515 and differ between threads: t = 1, i = 1 gives 16 + 48 = 64.
        std::uint32_t size = 16 + static_cast<std::uint32_t>((i * 37 + t * 11) % 500);
        auto* block = static_cast<unsigned char*>(heap.locking.Allocate(size));
        if (block == nullptr) continue;
        std::memset(block, t, size);
        mine.push_back(block);
        if (mine.size() > 20) {
          unsigned char* old = mine.front();
          // The block was filled with its thread's number, so another value means that its memory
          // was also handed to someone else.
          if (old[0] != t) ++corrupted[t];
          heap.locking.Free(old);
          mine.erase(mine.begin());
        }
      }
      for (unsigned char* block : mine) heap.locking.Free(block);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(corrupted[t], 0) << t;
  EXPECT_EQ(heap.locking.GetFreeSize(), pool);
}

TEST(LockingAllocator, ThreadsWithoutAllocatorFallBackToTheLockedDefault) {
  LockedHeap heap;
  qvl::setDefaultAllocator(&heap.locking);
  Allocator_c* picked = nullptr;
  bool allocatedInRegion = false;
  std::thread([&] {
    picked = qvl::currentAllocator();
#ifndef VORSK_SANITIZE
    // Plain new has to draw from the default allocator too, so the address must lie inside the
    // heap's region.
    int* number = new int(7);
    auto at = reinterpret_cast<std::uintptr_t>(number);
    auto base = reinterpret_cast<std::uintptr_t>(heap.region);
    allocatedInRegion = at >= base && at < base + kRegionSize;
    delete number;
#else
    allocatedInRegion = true;
#endif
  }).join();
  // The default is cleared while the heap still exists, since a later allocation through it would
  // reach a destroyed object.
  qvl::setDefaultAllocator(nullptr);
  qvl::setThreadAllocator(&Mallocator_c::Instance());
  EXPECT_EQ(picked, &heap.locking);
  EXPECT_TRUE(allocatedInRegion);
}

}  // namespace
