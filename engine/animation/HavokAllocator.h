// qvl::HavokAllocator_c: the one allocator through which the animation kit
// takes all its memory, from the calling thread's engine allocator, counting
// the bytes in use and their peak.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/animkit/Memory.h"

namespace qvl {

// The kit's memory figures; the allocator fills the first and third.
struct MemoryStatistics_s {
  std::int64_t m_inUse = 0;
  std::int64_t m_allocated = 0;
  std::int64_t m_peakInUse = 0;
};

class HavokAllocator_c : public ::animkit::Allocator {
 public:
  // The process's one instance; it lives until static destruction.
  static HavokAllocator_c& GetInstance();

  void* BlockAlloc(std::size_t size) override;
  void BlockFree(void* block, std::size_t size) override;
  void GetMemoryStatistics(MemoryStatistics_s& statistics) const;
  std::size_t GetAllocatedSize(const void* block, std::size_t size) const;
  void ResetPeakMemoryStatistics();

  std::int32_t GetAlignment() const { return m_alignment; }

 private:
  HavokAllocator_c() = default;

  const std::int32_t m_alignment = 16;
  std::atomic<std::int32_t> m_bytesInUse{0};
  // Updated without a lock: a concurrent peak may be missed.
  std::atomic<std::int32_t> m_peakBytesInUse{0};
};

}  // namespace qvl
