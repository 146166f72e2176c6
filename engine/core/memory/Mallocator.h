#pragma once

#include "engine/core/memory/Allocator.h"

namespace qvl {

// Allocator over the run-time library's heap, the built-in default. Each block
// is preceded by one 32-bit header word: the high byte is 0xBB and the low 24
// bits count the 32-bit words between the start of the run-time library's
// block and the header word.
class Mallocator_c : public Allocator_c {
 public:
  constexpr Mallocator_c() = default;

  // The process-wide instance. It is constant-initialised and never destroyed,
  // so that allocation works during static initialisation and destruction.
  static Mallocator_c& Instance();

  // Blocks are 16-byte aligned, the alignment operator new must give.
  void* Allocate(std::uint32_t size) override;
  void Free(void* block) override;
  void* AllocateAligned(std::uint32_t size, std::uint32_t alignment) override;
  void* Reallocate(void* block, std::uint32_t size, std::int32_t flag) override;
  void* GetMemoryBase() override { return nullptr; }
  // Physical memory of the machine: total and available.
  std::uint64_t GetTotalSize() override;
  std::uint64_t GetFreeSize() override;
};

}  // namespace qvl
