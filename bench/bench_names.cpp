// deps: vorsk_engine_core
// The FNV-1 name hash against std::hash<std::string_view>, and THashTable_c
// against std::unordered_map for inserting and finding integer keys.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/string/HashTable.h"
#include "engine/core/string/NameHash.h"

namespace {

constexpr int kKeys = 4096;

// Built once, on the first call, and returned by reference afterwards, so both hash benchmarks
// read the same strings, from Effects/Explosion_0 to Effects/Explosion_4095.
const std::vector<std::string>& names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> result;
    for (int i = 0; i < kKeys; ++i) result.push_back("Effects/Explosion_" + std::to_string(i));
    return result;
  }();
  return list;
}

// A linear congruential sequence in unsigned arithmetic, wrapping modulo 2^32: from x = 1 the
// first key is 1664525 + 1013904223 = 1015568748. Its constants give a full period, so the 4096
// keys are distinct and no insert meets a duplicate.
const std::vector<std::uint32_t>& keys() {
  static const std::vector<std::uint32_t> list = [] {
    std::vector<std::uint32_t> result;
    std::uint32_t x = 1;
    for (int i = 0; i < kKeys; ++i) result.push_back(x = x * 1664525u + 1013904223u);
    return result;
  }();
  return list;
}

void HashOurs(benchmark::State& state) {
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (const std::string& name : names()) sum += qvl::hashString(name.c_str());
    benchmark::DoNotOptimize(sum);
  }
}

void HashBase(benchmark::State& state) {
  std::hash<std::string_view> hasher;
  for (auto _ : state) {
    std::size_t sum = 0;
    // The view is made from c_str() so that its length is counted on each pass, as hashString also
    // gets only a pointer; a view of the string itself would bring its length for free.
    for (const std::string& name : names()) sum += hasher(std::string_view(name.c_str()));
    benchmark::DoNotOptimize(sum);
  }
}

void InsertOurs(benchmark::State& state) {
  for (auto _ : state) {
    // The table is constructed and destroyed inside the loop, so set-up, any growth and teardown
    // count towards the time.
    qvl::THashTable_c<std::uint32_t, std::uint32_t> table;
    for (std::uint32_t key : keys()) table.Insert(key, key);
    benchmark::DoNotOptimize(table.Count());
  }
}

void InsertBase(benchmark::State& state) {
  for (auto _ : state) {
    std::unordered_map<std::uint32_t, std::uint32_t> table;
    for (std::uint32_t key : keys()) table.emplace(key, key);
    benchmark::DoNotOptimize(table.size());
  }
}

void FindOurs(benchmark::State& state) {
  qvl::THashTable_c<std::uint32_t, std::uint32_t> table;
  for (std::uint32_t key : keys()) table.Insert(key, key);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    // The result is used without a check: the table was filled from this same keys() list before
    // timing began, so each lookup hits.
    for (std::uint32_t key : keys()) sum += table.Find(key)->value;
    benchmark::DoNotOptimize(sum);
  }
}

void FindBase(benchmark::State& state) {
  std::unordered_map<std::uint32_t, std::uint32_t> table;
  for (std::uint32_t key : keys()) table.emplace(key, key);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t key : keys()) sum += table.find(key)->second;
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(HashOurs)->Name("hash/ours");
BENCHMARK(HashBase)->Name("hash/base");
BENCHMARK(InsertOurs)->Name("insert/ours");
BENCHMARK(InsertBase)->Name("insert/base");
BENCHMARK(FindOurs)->Name("find/ours");
BENCHMARK(FindBase)->Name("find/base");
