/*
 * Picks the allocator for each request: a thread-local pointer, filled on first use from an atomic
 * process-wide default. Reallocation goes by the block's address instead, because the thread may
 * have switched allocators since the block was made. With VORSK_SANITIZE defined, aligned
 * allocation and reallocation go through operator new instead.
 */
#include "engine/core/memory/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/memory/Mallocator.h"

#ifdef VORSK_SANITIZE
#include <malloc.h>
#endif

namespace qvl {
namespace {

// Null stands for the Mallocator_c instance, so that both pointers are
// constant-initialised and valid from the first static initialiser on.
constinit std::atomic<Allocator_c*> g_defaultAllocator{nullptr};
constinit thread_local Allocator_c* t_threadAllocator = nullptr;

bool RegionHolds(Allocator_c* allocator, const void* block) {
  const char* base = static_cast<const char*>(allocator->GetMemoryBase());
  if (base == nullptr) return false;
  const char* at = static_cast<const char*>(block);
  // The first test keeps the difference from going negative before the unsigned cast. A 4096-byte
  // region holds offsets 0 to 4095.
  return at >= base && static_cast<std::uint64_t>(at - base) < allocator->GetTotalSize();
}

}  // namespace

Allocator_c* getDefaultAllocator() {
  // Pairs with the release store, so a thread that sees the pointer also sees the allocator's
  // set-up.
  Allocator_c* allocator = g_defaultAllocator.load(std::memory_order_acquire);
  return allocator != nullptr ? allocator : &Mallocator_c::Instance();
}

void setDefaultAllocator(Allocator_c* allocator) {
  g_defaultAllocator.store(allocator, std::memory_order_release);
  if (allocator != nullptr) t_threadAllocator = allocator;
}

Allocator_c* getThreadAllocator() {
  return t_threadAllocator;
}

void setThreadAllocator(Allocator_c* allocator) {
  if (allocator != nullptr) t_threadAllocator = allocator;
}

Allocator_c* currentAllocator() {
  // The choice sticks: a later setDefaultAllocator on another thread does not change this thread's
  // allocator.
  if (t_threadAllocator == nullptr) t_threadAllocator = getDefaultAllocator();
  return t_threadAllocator;
}

Allocator_c* allocatorOwning(const void* block) {
  Allocator_c* chosen = currentAllocator();
  if (RegionHolds(chosen, block)) return chosen;
  Allocator_c* fallback = getDefaultAllocator();
  if (RegionHolds(fallback, block)) return fallback;
  // Neither region holds the block here, so a current allocator without a region is taken as its
  // owner.
  if (chosen->GetMemoryBase() == nullptr) return chosen;
  return &Mallocator_c::Instance();
}

void* memAlloc(std::size_t size) {
  return ::operator new(size, std::nothrow);
}

void* allocateZeroed(std::size_t count, std::size_t size) {
  // Dividing avoids the overflow it tests for: with 64-bit sizes, 2^33 items of 2^31 bytes would
  // wrap to 0.
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
  void* block = memAlloc(count * size);
  if (block != nullptr) std::memset(block, 0, count * size);
  return block;
}

void* allocateWithAlignment(std::size_t alignment, std::size_t size) {
  return allocateAligned(size, alignment);
}

void* reallocateDefault(void* block, std::size_t size) {
  return reallocateMemory(block, size, 1);
}

#ifndef VORSK_SANITIZE

void* allocateAligned(std::size_t size, std::size_t alignment) {
  // Checked before the casts, which would cut 0x100000010 to 16.
  if (size == 0 || size > kLargestAllocation || alignment > kLargestAllocation) return nullptr;
  return currentAllocator()->AllocateAligned(static_cast<std::uint32_t>(size),
                                             static_cast<std::uint32_t>(alignment));
}

void* reallocateMemory(void* block, std::size_t size, std::int32_t flag) {
  if (block == nullptr) return memAlloc(size);
  if (size > kLargestAllocation) return nullptr;
  return allocatorOwning(block)->Reallocate(block, static_cast<std::uint32_t>(size), flag);
}

#else

// The sanitizer's allocator serves everything, so that it sees every block;
// the blocks are still freed with operator delete. Its malloc_usable_size
// knows the size of every block it made, operator new's included.

void* allocateAligned(std::size_t size, std::size_t alignment) {
  // Alignment 24 fails, as 24 & 23 is 16; alignment 0 passes and gets memAlloc's default.
  if (size == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
  if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return memAlloc(size);
  return ::operator new (size, std::align_val_t{alignment}, std::nothrow);
}

void* reallocateMemory(void* block, std::size_t size, std::int32_t /*flag*/) {
  if (block == nullptr) return memAlloc(size);
  // Here null means the block is gone, whereas after a failed memAlloc it is still the caller's.
  if (size == 0) {
    ::operator delete(block);
    return nullptr;
  }
  void* moved = memAlloc(size);
  if (moved == nullptr) return nullptr;
  // Growing from 100 usable bytes to 200 copies 100; shrinking to 50 copies 50.
  std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
  ::operator delete(block);
  return moved;
}

#endif

}  // namespace qvl
