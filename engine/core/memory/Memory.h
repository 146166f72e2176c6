#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/memory/Allocator.h"

namespace qvl {

// Allocators take 32-bit sizes: larger requests fail instead of being cut.
inline constexpr std::size_t kLargestAllocation = 0xFFFFFFFFu;

// The global allocation entry. Every thread has its own allocator pointer,
// null until the thread first allocates or frees; a thread without one takes
// the process default, which starts as the Mallocator_c instance.

Allocator_c* getDefaultAllocator();
// Makes allocator (null included) the default and, when it is not null, the
// calling thread's allocator as well.
void setDefaultAllocator(Allocator_c* allocator);
// The calling thread's allocator; null when it has none yet.
Allocator_c* getThreadAllocator();
// Makes allocator the calling thread's; null is ignored.
void setThreadAllocator(Allocator_c* allocator);

// The allocator that operator new uses on the calling thread: the thread's,
// or else the default, which then becomes the thread's.
Allocator_c* currentAllocator();
// The allocator a block must be returned to: the calling thread's when the
// block lies in its region, else the default's when it lies in that one;
// else the block came from an allocator without a region (normally the
// Mallocator_c instance, which served everything before a region heap took
// over).
Allocator_c* allocatorOwning(const void* block);

// These return null on failure and never throw; their blocks are freed with
// operator delete.
void* memAlloc(std::size_t size);
void* allocateZeroed(std::size_t count, std::size_t size);
// Size 0 gives null. alignment is a power of two. In the sanitizer builds a
// block aligned beyond 16 bytes comes from the aligned operator new and is
// freed with the aligned operator delete.
void* allocateAligned(std::size_t size, std::size_t alignment);
void* allocateWithAlignment(std::size_t alignment, std::size_t size);
// A null block gives memAlloc(size); on failure the old block stays valid.
void* reallocateMemory(void* block, std::size_t size, std::int32_t flag);
void* reallocateDefault(void* block, std::size_t size);

}  // namespace qvl
