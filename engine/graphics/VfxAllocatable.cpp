/*
 * Passes effect allocations on to the block allocator of the current VisualEffects_c instance,
 * which is looked up on every call.
 */
#include "engine/graphics/VfxAllocatable.h"

#include <limits>

#include "engine/graphics/VfxBlockAllocator.h"
#include "engine/graphics/VisualEffects.h"

namespace qvl {

namespace {

void* allocateObject(std::size_t bytes) {
  // The allocator takes its byte count in 32 bits; without this test a larger size would be cut to
  // its low bits and get too small a run.
  if (bytes > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  return vfxAllocate(static_cast<std::uint32_t>(bytes));
}

}  // namespace

void* vfxAllocate(std::uint32_t bytes) {
  VisualEffects_c* effects = VisualEffects_c::GetInstance();
  return effects ? effects->GetBlockAllocator()->Allocate(bytes) : nullptr;
}

void vfxFree(void* pointer) {
  if (VisualEffects_c* effects = VisualEffects_c::GetInstance()) effects->GetBlockAllocator()->Free(pointer);
}

void* VfxAllocatable::operator new(std::size_t bytes) noexcept { return allocateObject(bytes); }
void* VfxAllocatable::operator new[](std::size_t bytes) noexcept { return allocateObject(bytes); }

}  // namespace qvl
