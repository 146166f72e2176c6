/*
 * Keeps the process-wide allocator pointer, with aligned operator new as the fallback while none
 * is installed.
 */
#include "platform/animkit/Memory.h"

#include <atomic>

namespace animkit {

namespace {

class BuiltInAllocator : public Allocator {
 public:
  void* BlockAlloc(std::size_t size) override {
    return ::operator new(size, std::align_val_t(kBlockAlignment));
  }
  void BlockFree(void* block, std::size_t) override {
    ::operator delete(block, std::align_val_t(kBlockAlignment));
  }
};

BuiltInAllocator g_builtIn;
// Not owned. The release store and acquire load let a thread that sees the pointer also see the
// allocator's construction.
std::atomic<Allocator*> g_installed{nullptr};

}  // namespace

void setAllocator(Allocator* allocator) { g_installed.store(allocator, std::memory_order_release); }

Allocator* currentAllocator() {
  Allocator* installed = g_installed.load(std::memory_order_acquire);
  return installed ? installed : &g_builtIn;
}

}  // namespace animkit
