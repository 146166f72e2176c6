// deps: vorsk_game_sim vorsk_engine_files
// Encounter files: write and read of an 800-wall encounter with 20 splits of
// 10 edges each against memcpy of its bytes; a save and load through the
// save-game store (level-9 zlib) against the same through "memory:"; and a
// collate of two such turns, in ms (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/WaypointEdge.h"
#include "game/sim/TurnFileMerge.h"
#include "platform/script/Sim.h"

namespace {

// Builds synthetic encounters in memory and times what is done with their bytes. Each case goes
// through makeEncounter, which first runs the one-time engine set-up, and does so before its timed
// loop, so neither set-up nor construction is measured. From there an encounter is either turned
// into a byte vector and read back through memory streams, or saved and loaded by path. The cases
// share no encounter; what they have in common is the global state that setUpOnce leaves behind.
constexpr int kWalls = 800;
constexpr int kSplits = 20;
constexpr int kEdgesPerSplit = 10;

// The static flag makes repeat calls return at once, so every case can ask for the set-up
// whichever one a filter runs first. The flag has no lock: call this from one thread.
void setUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  Sim::init();
  qvl::getRttiManager()->BuildTree();
  auto* manager = new VorskManager;
  manager->registerObject();
  qvl::MountManager_c::Create();
  qvl::SaveGameWin32_c::Create()->SetFolder("memory:benchsaves");
}

std::unique_ptr<Encounter> makeEncounter(int side) {
  setUpOnce();
  auto encounter = std::make_unique<Encounter>();
  encounter->turnLength = 4992.0f;
  encounter->randomSeed = 7;
  for (int i = 0; i < kWalls; ++i) {
    auto* wall = new WallBlock(i % 7 == 0);
    // Wall i stands in column i % 40 and row i / 40: wall 85 is in column 5 of row 2, at (150,
    // 120). The 800 walls fill 20 rows of 40, so no two share a position.
    const float x = static_cast<float>((i % 40) * 30);
    const float y = static_cast<float>((i / 40) * 60);
    wall->setRect({x, y, 24.0f, 8.0f});
    encounter->getWalls().addWall(wall);
  }
  for (int s = 0; s < kSplits; ++s) {
    auto* split = new Plan;
    // Teams 1 and 2 alternate, ten splits each. Split 3 belongs to team 2 and its waypoints run
    // from (0, 60) to (90, 60).
    split->team = 1 + (s % 2);
    split->isSplit = 1;
    for (int e = 0; e < kEdgesPerSplit; ++e) {
      auto* edge = new WaypointEdge;
      edge->waypoint.setPosition(10.0f * e, 20.0f * s, 0);
      edge->timeHere = 500.0f;
      split->edges.PushBack(edge);
    }
    encounter->getSplits().push_back(split);
  }
  // This zone's name and team are all that side changes; walls, splits and seed are the same for
  // both sides.
  auto* zone = new Trigger(StringTable::insert(side == 1 ? "move1" : "move2"), true);
  zone->team = side;
  encounter->addTrigger(zone);
  encounter->addTrigger(new Trigger(StringTable::insert("gameZone"), true));
  return encounter;
}

std::vector<std::uint8_t> bytesOf(const Encounter& encounter) {
  qvl::StringStream_c stream;
  encounter.writeToStream(stream);
  // The copy is needed because the stream, a local, is gone once the function returns.
  return std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

void WriteReadOurs(benchmark::State& state) {
  const auto encounter = makeEncounter(1);
  for (auto _ : state) {
    const std::vector<std::uint8_t> bytes = bytesOf(*encounter);
    qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    // A fresh target each time keeps one read from adding to the last; its construction and
    // destruction are part of the measured time.
    Encounter back;
    benchmark::DoNotOptimize(back.read(stream, false, false, true));
  }
}

void WriteReadBase(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = bytesOf(*makeEncounter(1));
  std::vector<std::uint8_t> copy(bytes.size()), back(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    // The barrier separates the two copies, the first standing for the write and the second for
    // the read.
    benchmark::ClobberMemory();
    std::memcpy(back.data(), copy.data(), copy.size());
    benchmark::DoNotOptimize(back.data());
  }
}

// The path is the only thing that differs between the two callers.
void saveAndLoad(const Encounter& encounter, const char* path) {
  encounter.saveTo(path, true);
  Encounter back;
  benchmark::DoNotOptimize(back.load(path, false, false, true));
}

void StoreSaveLoadOurs(benchmark::State& state) {
  const auto encounter = makeEncounter(1);
  for (auto _ : state) saveAndLoad(*encounter, "savegame/bench.enc");
}

void StoreSaveLoadBase(benchmark::State& state) {
  const auto encounter = makeEncounter(1);
  for (auto _ : state) saveAndLoad(*encounter, "bench/memory.enc");
}

void CollateTwoTurns(benchmark::State& state) {
  const std::vector<std::uint8_t> first = bytesOf(*makeEncounter(1));
  const std::vector<std::uint8_t> second = bytesOf(*makeEncounter(2));
  for (auto _ : state) {
    // The input streams are made anew in each iteration so that both start at the first byte; the
    // vectors behind them are never changed.
    qvl::MemStream_c a(first.data(), static_cast<std::int32_t>(first.size()), false);
    qvl::MemStream_c b(second.data(), static_cast<std::int32_t>(second.size()), false);
    qvl::StringStream_c merged;
    benchmark::DoNotOptimize(mergeEncounters(a, b, merged, nullptr, true, 1));
  }
}

BENCHMARK(WriteReadOurs)->Name("encounter_write_read/ours");
BENCHMARK(WriteReadBase)->Name("encounter_write_read/base");
BENCHMARK(StoreSaveLoadOurs)->Name("encounter_store_vs_memory/ours");
BENCHMARK(StoreSaveLoadBase)->Name("encounter_store_vs_memory/base");
BENCHMARK(CollateTwoTurns)->Name("encounter_collate_ms")->Unit(benchmark::kMillisecond);

}  // namespace
