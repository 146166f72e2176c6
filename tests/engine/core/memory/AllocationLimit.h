// Tests of what a path does when the game heap cannot give it a block: while
// an AllocationLimit lives, operator new on the calling thread fails for
// blocks above a size, as the exhausted heap of the program does. Smaller
// blocks come from the system, as they do in tests without the limit.
//
// Only builds whose operator new goes through the engine's allocators can do
// this; in the sanitizer builds kWorks is false and the limit does nothing.
#pragma once

#include <cstdint>

#include "engine/core/memory/Allocator.h"
#include "engine/core/memory/Mallocator.h"
#include "engine/core/memory/Memory.h"

namespace qvl::test {

class AllocationLimit : public Allocator_c {
 public:
#ifdef VORSK_SANITIZE
  static constexpr bool kWorks = false;
#else
  static constexpr bool kWorks = true;
#endif

  explicit AllocationLimit(std::uint32_t largest)
      : m_largest(largest), m_previous(getThreadAllocator()) {
    setThreadAllocator(this);
  }
  ~AllocationLimit() override {
    setThreadAllocator(m_previous ? m_previous : &Mallocator_c::Instance());
  }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

  void* Allocate(std::uint32_t size) override {
    return size > m_largest ? nullptr : system().Allocate(size);
  }
  void Free(void* block) override {
    system().Free(block);
  }
  void* AllocateAligned(std::uint32_t size, std::uint32_t alignment) override {
    return size > m_largest ? nullptr : system().AllocateAligned(size, alignment);
  }
  void* Reallocate(void* block, std::uint32_t size, std::int32_t flag) override {
    return size > m_largest ? nullptr : system().Reallocate(block, size, flag);
  }
  void* GetMemoryBase() override {
    return nullptr;
  }
  std::uint64_t GetTotalSize() override {
    return system().GetTotalSize();
  }
  std::uint64_t GetFreeSize() override {
    return system().GetFreeSize();
  }

 private:
  static Mallocator_c& system() {
    return Mallocator_c::Instance();
  }

  std::uint32_t m_largest;
  Allocator_c* m_previous;
};

}  // namespace qvl::test
