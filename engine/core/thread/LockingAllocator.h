#pragma once

#include "engine/core/memory/Allocator.h"
#include "engine/core/thread/CriticalSection.h"

namespace qvl {

// Serialises another allocator behind a critical section, so that many
// threads can share it. The sizes and the region are read without the lock.
class LockingAllocator_c : public Allocator_c {
 public:
  // Takes ownership of inner: it is destroyed with this allocator.
  explicit LockingAllocator_c(Allocator_c* inner);
  ~LockingAllocator_c() override;
  LockingAllocator_c(const LockingAllocator_c&) = delete;
  LockingAllocator_c& operator=(const LockingAllocator_c&) = delete;

  void* Allocate(std::uint32_t size) override;
  void Free(void* block) override;
  void* AllocateAligned(std::uint32_t size, std::uint32_t alignment) override;
  void* Reallocate(void* block, std::uint32_t size, std::int32_t flag) override;
  std::uint32_t GetAllocationSize(void* block) override;
  void* GetMemoryBase() override { return m_inner->GetMemoryBase(); }
  std::uint64_t GetTotalSize() override { return m_inner->GetTotalSize(); }
  std::uint64_t GetFreeSize() override { return m_inner->GetFreeSize(); }

 private:
  CriticalSection_c m_lock;
  Allocator_c* m_inner;
};

}  // namespace qvl
