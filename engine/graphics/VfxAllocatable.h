// The effect memory's entry points. vfxAllocate and vfxFree reach the block
// allocator of the visual-effects system: null (and a refused free) while no
// system exists. Classes derived from VfxAllocatable are allocated there, not
// on the general heap; when the memory is exhausted their new-expression
// yields null and the constructor is not run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvl {

void* vfxAllocate(std::uint32_t bytes);
void vfxFree(void* pointer);

class VfxAllocatable {
 public:
  static void* operator new(std::size_t bytes) noexcept;
  static void* operator new[](std::size_t bytes) noexcept;
  static void operator delete(void* pointer) noexcept { vfxFree(pointer); }
  static void operator delete[](void* pointer) noexcept { vfxFree(pointer); }
};

}  // namespace qvl
