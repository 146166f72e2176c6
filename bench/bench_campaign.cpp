// deps: vorsk_game_campaign vorsk_engine_files ZLIB::ZLIB
// Adding to watched statistics with every award of our awards file and the
// statistics reporter listening, against double additions in a hash map;
// saving the whole preferences file to the store, against compressing the
// same bytes at level 9.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "engine/files/Win7FileSystem.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatReportSystem.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"

namespace {

// Times two pieces of campaign bookkeeping, each beside a plain baseline. A pass of the add pair
// makes kAdds additions, so its reported time covers 10,000 of them. The save pair shares the
// SavedPrefs fixture: one side runs the game's whole save, the other only compresses bytes that
// were serialised once beforehand. Set-up and teardown stay outside the timed loops, with the
// mission data mounted before the systems are created and unmounted last.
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
  // No early return: a skipped state makes the loop below run zero passes, and the deletes and the
  // unmount after it still happen.
  if (statistics->GetCount() == 0) state.SkipWithError("no statistics file");
  const std::vector<std::uint32_t>& ids = watched();
  for (auto _ : state) {
    // 10,000 over six ids is 1,666 rounds and four more, so a pass gives the first four ids 1,667
    // additions and the last two 1,666.
    for (int i = 0; i < kAdds; ++i) statistics->AddToStatistic(ids[i % ids.size()], 1.0);
    benchmark::DoNotOptimize(statistics->GetStatistic(ids[0]));
  }
  // Reverse order of creation, so the reporter and the awards are gone before the statistics.
  delete static_cast<qvl::EngineSystem_c*>(reporter);
  delete static_cast<qvl::EngineSystem_c*>(system);
  delete static_cast<qvl::EngineSystem_c*>(awards);
  delete static_cast<qvl::EngineSystem_c*>(statistics);
  qvl::MountManager_c::GetInstance()->Unmount("Missions/");
}

void AddBase(benchmark::State& state) {
  std::unordered_map<std::uint32_t, double> values;
  // Filled before the timing, so the lookups run against a table of all ids and not one of six.
  for (std::uint32_t id : statid::kAll) values[id] = 0.0;
  const std::vector<std::uint32_t>& ids = watched();
  for (auto _ : state) {
    for (int i = 0; i < kAdds; ++i) values[ids[i % ids.size()]] += 1.0;
    benchmark::DoNotOptimize(values[ids[0]]);
  }
}

// The preferences with every block: all statistics of our file and full
// preset lists.
struct SavedPrefs {
  SavedPrefs() {
    // Has to precede LoadStatistics, whose path lies under this mount.
    qvl::MountManager_c::Create()->Mount("Missions/", &data, true);
    store = qvl::SaveGameWin32_c::Create();
    store->SetFolder("memory:benchprefs");
    statistics = qvl::StatisticsManager_c::Create();
    statistics->LoadStatistics("Missions/statistics.xml");
    prefs = QVLHJSaveGame_c::Create();
    for (int i = 0; i < 10; ++i) {
      prefs->Prefs().teamPresets.set(i, {"Squad " + std::to_string(i), 3, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}});
      LevelPreset level;
      level.name = "Level " + std::to_string(i);
      prefs->Prefs().mapPresets.set(i, level);
    }
  }
  ~SavedPrefs() {
    QVLHJSaveGame_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    qvl::MountManager_c::GetInstance()->Unmount("Missions/");
  }
  // Built before the constructor body runs and destroyed after the destructor body, so the address
  // given to Mount stays good until Unmount.
  qvl::Win7FileSystem_c data{VORSK_SOURCE_DIR "/data/Missions"};
  qvl::SaveGame_c* store = nullptr;
  qvl::StatisticsManager_c* statistics = nullptr;
  QVLHJSaveGame_c* prefs = nullptr;
};

void SavePrefsOurs(benchmark::State& state) {
  SavedPrefs saved;
  if (saved.statistics->GetCount() == 0) state.SkipWithError("no statistics file");
  for (auto _ : state) {
    saved.prefs->SavePrefsFile(false);
    benchmark::DoNotOptimize(saved.prefs->StateManager().GetPendingState());
  }
  // Read once after the timing, so it judges the state that the last save left behind.
  if (saved.prefs->StateManager().GetPendingState() != SaveStateManager_c::kIdle)
    state.SkipWithError("the save failed");
}

void SavePrefsBase(benchmark::State& state) {
  SavedPrefs saved;
  qvl::StringStream_c bytes;
  saved.prefs->SerialisePrefs(bytes);
  // The worst-case size for this input, so compress2 cannot run out of room.
  std::vector<Bytef> out(compressBound(static_cast<uLong>(bytes.GetSize())));
  for (auto _ : state) {
    // In and out: compress2 reads the room here and overwrites it with the compressed size, so
    // each pass must set it again.
    uLongf length = static_cast<uLongf>(out.size());
    compress2(out.data(), &length, bytes.GetData(), static_cast<uLong>(bytes.GetSize()), 9);
    benchmark::DoNotOptimize(length);
  }
}

}  // namespace

BENCHMARK(SavePrefsOurs)->Name("save_prefs/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(SavePrefsBase)->Name("save_prefs/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(AddOurs)->Name("add_to_statistic/ours");
BENCHMARK(AddBase)->Name("add_to_statistic/base");
