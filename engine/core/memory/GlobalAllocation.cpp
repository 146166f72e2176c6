// The program's replacement of the global allocation operators: every
// operator new and delete goes through the calling thread's allocator. The
// sanitizer builds keep the standard operators so that the sanitizer's own
// allocator sees every block.
#include <cstdint>
#include <new>

#include "engine/core/memory/Memory.h"

// Referenced by the link options of the core library, so that this file is
// linked into every program that uses the core, whether or not the program
// calls anything else in it.
extern "C" const int vorsk_global_allocation = 0;

#ifndef VORSK_SANITIZE

namespace {

// alignment 0 asks for the allocator's default alignment (16).
void* TryAllocate(std::size_t size, std::size_t alignment) {
  // Every successful new gives a distinct block, so 0 bytes take 1.
  if (size == 0) size = 1;
  if (size > qvl::kLargestAllocation || alignment > qvl::kLargestAllocation) return nullptr;
  qvl::Allocator_c* allocator = qvl::currentAllocator();
  std::uint32_t bytes = static_cast<std::uint32_t>(size);
  return alignment == 0 ? allocator->Allocate(bytes)
                        : allocator->AllocateAligned(bytes, static_cast<std::uint32_t>(alignment));
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* block = TryAllocate(size, alignment)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return AllocateOrThrow(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void Release(void* block) noexcept {
  if (block != nullptr) qvl::allocatorOwning(block)->Free(block);
}

std::size_t AlignmentOf(std::align_val_t alignment) {
  return static_cast<std::size_t>(alignment);
}

}  // namespace

void* operator new(std::size_t size) {
  return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, AlignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, AlignmentOf(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, AlignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, AlignmentOf(alignment));
}

void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}

#endif
