#pragma once

#include "engine/core/memory/Allocator.h"

namespace qvl {

struct TlsfControl_s;

// Two-level segregated-fit heap over one fixed region: constant-time
// allocation and freeing, immediate merging of neighbours. The control
// structure lies at the start of the region; blocks and free lists refer to
// each other by 32-bit offsets from the region's start. Not thread-safe: wrap
// it in a LockingAllocator_c to share it.
class TlsfHeap_c : public Allocator_c {
 public:
  // Size of the control structure at the start of the region.
  static constexpr std::uint32_t kControlSize = 3192;
  // Control structure plus the pool's own overhead.
  static constexpr std::uint32_t kRegionOverhead = 3200;
  static constexpr std::uint32_t kSmallestBlock = 12;
  // Requests and blocks must stay below 1 GiB.
  static constexpr std::uint32_t kSizeLimit = 0x40000000u;

  // Builds the heap over region (which must stay valid while the heap is
  // used). A region too small or too large gives a heap without control
  // structure, which serves nothing. Null only when the heap object itself
  // cannot be allocated.
  static TlsfHeap_c* Create(void* region, std::uint32_t size);

  TlsfHeap_c(void* region, std::uint32_t size);

  // Blocks are 16-byte aligned.
  void* Allocate(std::uint32_t size) override;
  void Free(void* block) override;
  void* AllocateAligned(std::uint32_t size, std::uint32_t alignment) override;
  void* Reallocate(void* block, std::uint32_t size, std::int32_t flag) override;
  // The payload size of a block.
  std::uint32_t GetAllocationSize(void* block) override;
  void* GetMemoryBase() override { return m_region; }
  std::uint64_t GetTotalSize() override { return m_regionSize; }
  // Sum of the sizes of the free blocks.
  std::uint64_t GetFreeSize() override;

  bool HasControl() const { return m_control != nullptr; }

 private:
  TlsfControl_s* m_control = nullptr;
  void* m_region;
  std::uint32_t m_regionSize;
};

}  // namespace qvl
