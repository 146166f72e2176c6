#pragma once

#include <cstdint>

namespace qvl {

// The engine's allocator interface. Every block handed out must be freed
// through the allocator that made it. Sizes are 32-bit: no single block of
// the engine reaches 4 GiB.
class Allocator_c {
 public:
  virtual ~Allocator_c() = default;

  // A block of at least size bytes, or null when the allocator is exhausted.
  virtual void* Allocate(std::uint32_t size) = 0;
  // Returns a block; null does nothing.
  virtual void Free(void* block) = 0;
  // A block whose address is a multiple of alignment (a power of two), or null.
  virtual void* AllocateAligned(std::uint32_t size, std::uint32_t alignment) = 0;
  // Grows or shrinks a block, moving it when needed; null when it cannot, in
  // which case the old block stays valid. Callers pass 1 as flag.
  virtual void* Reallocate(void* block, std::uint32_t size, std::int32_t flag) = 0;
  // The usable size of a block, when the allocator knows it.
  virtual std::uint32_t GetAllocationSize(void* /*block*/) { return 0; }
  // The start of the allocator's region, or null when it has none.
  virtual void* GetMemoryBase() = 0;
  virtual std::uint64_t GetTotalSize() = 0;
  virtual std::uint64_t GetFreeSize() = 0;
};

}  // namespace qvl
