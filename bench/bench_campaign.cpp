// deps: vorsk_game_campaign vorsk_engine_files
// Adding to watched statistics with every award of our awards file and the
// statistics reporter listening, against double additions in a hash map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/StatReportSystem.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"

namespace {

constexpr int kAdds = 10000;

// Statistics that awards watch and the game server is not told of.
const std::vector<std::uint32_t>& watched() {
  static const std::vector<std::uint32_t> ids = {
      statid::kMultiplayerWins, statid::kMultiplayerPlayed,      statid::kSurvivorsClass2,
      statid::kSurvivorsClass4, statid::kMpSecurePairFlag1Clear, statid::kTutorialStarted3,
  };
  return ids;
}

void AddOurs(benchmark::State& state) {
  qvl::Win7FileSystem_c data(VORSK_SOURCE_DIR "/data/Missions");
  qvl::MountManager_c::Create()->Mount("Missions/", &data, true);
  auto* statistics = qvl::StatisticsManager_c::Create();
  auto* awards = qvl::AwardManager_c::Create();
  auto* system = GameAwardSystem_c::Create();
  auto* reporter = StatReportSystem_c::Create();
  if (statistics->GetCount() == 0) state.SkipWithError("no statistics file");
  const std::vector<std::uint32_t>& ids = watched();
  for (auto _ : state) {
    for (int i = 0; i < kAdds; ++i) statistics->AddToStatistic(ids[i % ids.size()], 1.0);
    benchmark::DoNotOptimize(statistics->GetStatistic(ids[0]));
  }
  delete static_cast<qvl::EngineSystem_c*>(reporter);
  delete static_cast<qvl::EngineSystem_c*>(system);
  delete static_cast<qvl::EngineSystem_c*>(awards);
  delete static_cast<qvl::EngineSystem_c*>(statistics);
  qvl::MountManager_c::GetInstance()->Unmount("Missions/");
}

void AddBase(benchmark::State& state) {
  std::unordered_map<std::uint32_t, double> values;
  for (std::uint32_t id : statid::kAll) values[id] = 0.0;
  const std::vector<std::uint32_t>& ids = watched();
  for (auto _ : state) {
    for (int i = 0; i < kAdds; ++i) values[ids[i % ids.size()]] += 1.0;
    benchmark::DoNotOptimize(values[ids[0]]);
  }
}

}  // namespace

BENCHMARK(AddOurs)->Name("add_to_statistic/ours");
BENCHMARK(AddBase)->Name("add_to_statistic/base");
