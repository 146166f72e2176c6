// deps: vorsk_engine_core
// The TLSF heap against the run-time library's malloc and free.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/memory/Mallocator.h"
#include "engine/core/memory/TlsfHeap.h"

namespace {

constexpr std::uint32_t kRegionSize = 64u << 20;
constexpr int kLive = 1024;

// Deterministic request sizes between 8 and 2 KiB, mostly small.
std::vector<std::uint32_t> RequestSizes() {
  std::vector<std::uint32_t> sizes(kLive);
  std::uint32_t state = 2463534242u;
  for (std::uint32_t& size : sizes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    size = 8 + (state % 4 == 0 ? state % 2040 : state % 120);
  }
  return sizes;
}

struct Heap {
  Heap() : region(qvl::Mallocator_c::Instance().Allocate(kRegionSize)), heap(region, kRegionSize) {}
  ~Heap() { qvl::Mallocator_c::Instance().Free(region); }
  void* region;
  qvl::TlsfHeap_c heap;
};

// One allocation and one free of the same size, over and over.
void PairOurs(benchmark::State& state) {
  Heap h;
  for (auto _ : state) {
    void* block = h.heap.Allocate(64);
    benchmark::DoNotOptimize(block);
    h.heap.Free(block);
  }
}

void PairBase(benchmark::State& state) {
  for (auto _ : state) {
    void* block = std::malloc(64);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}

// Fills a table of live blocks of mixed sizes, then frees every other one and
// refills it, which exercises splitting and merging.
void MixedOurs(benchmark::State& state) {
  Heap h;
  const std::vector<std::uint32_t> sizes = RequestSizes();
  std::vector<void*> live(kLive);
  for (auto _ : state) {
    for (int i = 0; i < kLive; ++i) live[i] = h.heap.Allocate(sizes[i]);
    for (int i = 0; i < kLive; i += 2) h.heap.Free(live[i]);
    for (int i = 0; i < kLive; i += 2) live[i] = h.heap.Allocate(sizes[kLive - 1 - i]);
    for (void* block : live) h.heap.Free(block);
  }
  state.SetItemsProcessed(state.iterations() * kLive * 3);
}

void MixedBase(benchmark::State& state) {
  const std::vector<std::uint32_t> sizes = RequestSizes();
  std::vector<void*> live(kLive);
  for (auto _ : state) {
    for (int i = 0; i < kLive; ++i) live[i] = std::malloc(sizes[i]);
    for (int i = 0; i < kLive; i += 2) std::free(live[i]);
    for (int i = 0; i < kLive; i += 2) live[i] = std::malloc(sizes[kLive - 1 - i]);
    for (void* block : live) std::free(block);
  }
  state.SetItemsProcessed(state.iterations() * kLive * 3);
}

// Growing blocks one step at a time.
void GrowOurs(benchmark::State& state) {
  Heap h;
  for (auto _ : state) {
    void* block = h.heap.Allocate(16);
    for (std::uint32_t size = 32; size <= 8192; size *= 2)
      block = h.heap.Reallocate(block, size, 1);
    h.heap.Free(block);
  }
}

void GrowBase(benchmark::State& state) {
  for (auto _ : state) {
    void* block = std::malloc(16);
    for (std::uint32_t size = 32; size <= 8192; size *= 2) block = std::realloc(block, size);
    std::free(block);
  }
}

BENCHMARK(PairOurs)->Name("allocate_free/ours");
BENCHMARK(PairBase)->Name("allocate_free/base");
BENCHMARK(MixedOurs)->Name("mixed_sizes/ours");
BENCHMARK(MixedBase)->Name("mixed_sizes/base");
BENCHMARK(GrowOurs)->Name("reallocate_growing/ours");
BENCHMARK(GrowBase)->Name("reallocate_growing/base");

}  // namespace
