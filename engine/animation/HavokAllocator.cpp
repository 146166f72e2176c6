/*
 * Serves the kit's allocations from engine memory and keeps a running byte count and peak. The
 * counters are relaxed atomics, so threads may allocate at once, but a reader gets no consistent
 * pair.
 */
#include "engine/animation/HavokAllocator.h"

#include <new>

#include "engine/core/memory/Memory.h"

namespace qvl {

HavokAllocator_c& HavokAllocator_c::GetInstance() {
  static HavokAllocator_c instance;
  return instance;
}

void* HavokAllocator_c::BlockAlloc(std::size_t size) {
  // fetch_add returns the old count, so the size is added again: 100 in use plus a block of 28
  // gives 128.
  const std::int32_t total =
      m_bytesInUse.fetch_add(static_cast<std::int32_t>(size), std::memory_order_relaxed) +
      static_cast<std::int32_t>(size);
  if (total > m_peakBytesInUse.load(std::memory_order_relaxed)) {
    m_peakBytesInUse.store(m_bytesInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
  }
  return allocateAligned(size, static_cast<std::size_t>(m_alignment));
}

void HavokAllocator_c::BlockFree(void* block, std::size_t size) {
  // The size must be the one given to BlockAlloc, or the count drifts.
  m_bytesInUse.fetch_sub(static_cast<std::int32_t>(size), std::memory_order_relaxed);
  ::operator delete(block);
}

void HavokAllocator_c::GetMemoryStatistics(MemoryStatistics_s& statistics) const {
  statistics.m_inUse = m_bytesInUse.load(std::memory_order_relaxed);
  statistics.m_peakInUse = m_peakBytesInUse.load(std::memory_order_relaxed);
}

std::size_t HavokAllocator_c::GetAllocatedSize(const void*, std::size_t size) const { return size; }

void HavokAllocator_c::ResetPeakMemoryStatistics() {
  m_peakBytesInUse.store(m_bytesInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace qvl
