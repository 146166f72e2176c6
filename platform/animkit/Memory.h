// The kit's one memory hook: every block the kit holds is taken from the
// installed allocator with its size and 16-byte alignment and handed back to
// the allocator it came from.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

namespace animkit {

inline constexpr std::size_t kBlockAlignment = 16;

class Allocator {
 public:
  virtual ~Allocator() = default;
  // A block of size bytes aligned to kBlockAlignment; throws std::bad_alloc
  // or returns null when there is no memory.
  virtual void* BlockAlloc(std::size_t size) = 0;
  virtual void BlockFree(void* block, std::size_t size) = 0;
};

// Installs the allocator for blocks taken from now on (null: the built-in
// one). Blocks taken earlier go back to the allocator that gave them.
void setAllocator(Allocator* allocator);
// The installed allocator, or the built-in one.
Allocator* currentAllocator();

// A standard allocator over the hook; it remembers the allocator its blocks
// come from.
template <typename T>
class KitAllocator {
 public:
  using value_type = T;

  KitAllocator() : m_source(currentAllocator()) {}
  template <typename U>
  KitAllocator(const KitAllocator<U>& other) : m_source(other.source()) {}

  T* allocate(std::size_t count) {
    void* block = m_source->BlockAlloc(count * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) { m_source->BlockFree(block, count * sizeof(T)); }

  Allocator* source() const { return m_source; }
  template <typename U>
  bool operator==(const KitAllocator<U>& other) const { return m_source == other.source(); }
  template <typename U>
  bool operator!=(const KitAllocator<U>& other) const { return m_source != other.source(); }

 private:
  Allocator* m_source;
};

// Destroys a kit object and hands its block back to the allocator it came
// from.
template <typename T>
struct KitDeleter {
  Allocator* source = nullptr;
  void operator()(T* object) const {
    object->~T();
    source->BlockFree(object, sizeof(T));
  }
};

// A kit object owned alone.
template <typename T>
using KitPtr = std::unique_ptr<T, KitDeleter<T>>;

// A kit object built in a block of the installed allocator.
template <typename T, typename... Args>
KitPtr<T> makeKit(Args&&... args) {
  static_assert(alignof(T) <= kBlockAlignment, "kit blocks are 16-byte aligned");
  Allocator* source = currentAllocator();
  void* block = source->BlockAlloc(sizeof(T));
  if (!block) throw std::bad_alloc();
  try {
    return KitPtr<T>(new (block) T(std::forward<Args>(args)...), KitDeleter<T>{source});
  } catch (...) {
    source->BlockFree(block, sizeof(T));
    throw;
  }
}

template <typename T>
using KitVector = std::vector<T, KitAllocator<T>>;
using KitString = std::basic_string<char, std::char_traits<char>, KitAllocator<char>>;

}  // namespace animkit
