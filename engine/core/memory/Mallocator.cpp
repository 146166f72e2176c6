#include "engine/core/memory/Mallocator.h"

#include <cstdlib>
#include <cstring>

#include "platform/os/SystemMemory.h"

namespace qvl {
namespace {

constexpr std::uint32_t kHeaderTag = 0xBB000000u;
constexpr std::uint32_t kHeaderTagMask = 0xFF000000u;
constexpr std::uint32_t kHeaderWordsMask = 0x00FFFFFFu;
constexpr std::uint32_t kDefaultAlignment = 16;
// The header's word count must fit in its 24 bits.
constexpr std::uint32_t kLargestAlignment = 1u << 24;

// Storage that never runs the destructor of the instance it holds.
union MallocatorStorage {
  constexpr MallocatorStorage() : instance() {}
  ~MallocatorStorage() {}
  Mallocator_c instance;
};

constinit MallocatorStorage g_storage;

std::uint32_t ReadHeader(const void* block) {
  std::uint32_t header;
  std::memcpy(&header, static_cast<const char*>(block) - 4, sizeof header);
  return header;
}

// Start of the run-time library's block behind one of our blocks, or null
// when the word before the block is not one of our headers.
char* RuntimeBlockOf(void* block) {
  std::uint32_t header = ReadHeader(block);
  if ((header & kHeaderTagMask) != kHeaderTag) return nullptr;
  return static_cast<char*>(block) - 4 - 4 * static_cast<std::size_t>(header & kHeaderWordsMask);
}

}  // namespace

Mallocator_c& Mallocator_c::Instance() {
  return g_storage.instance;
}

void* Mallocator_c::Allocate(std::uint32_t size) {
  return AllocateAligned(size, kDefaultAlignment);
}

void Mallocator_c::Free(void* block) {
  if (block == nullptr) return;
  // A block that does not carry our header is not ours: freeing it would
  // corrupt the run-time library's heap, so it is left alone.
  if (char* start = RuntimeBlockOf(block)) std::free(start);
}

void* Mallocator_c::AllocateAligned(std::uint32_t size, std::uint32_t alignment) {
  std::uint32_t a = alignment < 4 ? 4 : alignment;
  if ((a & (a - 1)) != 0 || a > kLargestAlignment) return nullptr;
  char* start = static_cast<char*>(std::malloc(std::size_t{size} + a));
  if (start == nullptr) return nullptr;
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
  std::uintptr_t aligned = (address + a + 3) & ~std::uintptr_t{a - 1};
  char* block = start + (aligned - address);
  std::uint32_t header = kHeaderTag | static_cast<std::uint32_t>((block - 4 - start) / 4);
  std::memcpy(block - 4, &header, sizeof header);
  return block;
}

void* Mallocator_c::Reallocate(void* block, std::uint32_t size, std::int32_t /*flag*/) {
  if (block == nullptr) return Allocate(size);
  char* start = RuntimeBlockOf(block);
  if (start == nullptr) return nullptr;
  std::size_t offset = static_cast<char*>(block) - start;
  // The header moves with the contents, so it stays valid.
  char* moved = static_cast<char*>(std::realloc(start, offset + size));
  if (moved == nullptr) return nullptr;
  return moved + offset;
}

std::uint64_t Mallocator_c::GetTotalSize() {
  return os::physicalMemory();
}

std::uint64_t Mallocator_c::GetFreeSize() {
  return os::availablePhysicalMemory();
}

}  // namespace qvl
