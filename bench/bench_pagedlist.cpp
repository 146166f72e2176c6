// deps: vorsk_game_frontend
// 10,000 blocks of 30 rows received into a paged list cache of 1,000 rows,
// against plain map inserts and erases of the same rows (goal: at most
// twice).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "game/frontend/pages/PagedListCache.h"

namespace {

constexpr int kBlocks = 10000;
constexpr int kRowsPerBlock = 30;
constexpr int kCapacity = 1000;

class Rows : public PagedListCache<std::int64_t> {
 public:
  Rows() : PagedListCache<std::int64_t>(kCapacity, 100, 20) {}

 protected:
  void RequestRange(std::int32_t, std::int32_t) override {}
  void DeliverRows(std::int32_t, std::int32_t, std::int32_t,
                   const std::vector<std::int64_t>& records) override {
    benchmark::DoNotOptimize(records.data());
  }
};

// Blocks spread over a list of 20,000 rows, so that most are new.
std::int32_t blockStart(int block) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(block) * 7919) % 20000);
}

void ReceiveOurs(benchmark::State& state) {
  const std::vector<std::int64_t> records(kRowsPerBlock, 7);
  for (auto _ : state) {
    Rows rows;
    for (int block = 0; block < kBlocks; ++block) rows.ReceiveRows(blockStart(block), records);
    benchmark::DoNotOptimize(rows.CachedCount());
  }
}

// The same rows put into a plain map, and the lowest erased past the capacity.
void ReceiveBase(benchmark::State& state) {
  for (auto _ : state) {
    std::map<std::int32_t, std::int64_t> rows;
    for (int block = 0; block < kBlocks; ++block) {
      const std::int32_t first = blockStart(block);
      for (std::int32_t i = first; i < first + kRowsPerBlock; ++i) {
        rows[i] = 7;
        if (rows.size() > static_cast<std::size_t>(kCapacity)) rows.erase(rows.begin());
      }
    }
    benchmark::DoNotOptimize(rows.size());
  }
}

}  // namespace

BENCHMARK(ReceiveOurs)->Name("paged_list_receive_10000x30/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ReceiveBase)->Name("paged_list_receive_10000x30/base")->Unit(benchmark::kMillisecond);
