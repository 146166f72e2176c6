// deps: vorsk_app vorsk_game_levelgen vorsk_engine_files vorsk_platform_script
// The level generator: a full generation of each preset's level by the
// project's own scripts (levelgen/generate.cs) against loading the level it
// made from memory; the generated-map check over a 4000 x 4000 level (251,001
// cells) against one plain pass that writes every cell; the bid grid of a
// level with zones against making the same number of zones alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ConsoleRegistration.h"
#include "engine/core/config/RttiManager.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/MapCheckGrid.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/levelgen/BidGrid.h"
#include "game/levelgen/ZoneAdjacency.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"

namespace {

// Interpreter, mounts and Sim are set up once for the process, and whichever case runs first pays
// for it before its timed loop. The script-driven cases get here through startPreset, the others
// call it directly.
void setUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  Con::registerProgramEntries();
  Sim::init();
  qvl::getRttiManager()->BuildTree();
  script::InitInterpreter();
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  // Static because the mount is handed a pointer to it and is still in use after this function
  // returns.
  static qvl::Win7FileSystem_c data(VORSK_SOURCE_DIR "/data");
  mounts->Mount("/", &data, true);
  // The scripts run from source; no compiled copies are written.
  Con::setBoolVariable("$Scripts::ignoreDSOs", true);
  // Comes last, since exec needs the interpreter running and the data directory mounted to find
  // the script.
  script::Evaluate("exec(\"levelgen/generate.cs\");", "bench.cs");
}

// A fresh match manager (and with it a level generator) for the preset.
void startPreset(const char* preset) {
  setUpOnce();
  // The benchmark library may call a case several times with growing iteration counts, so a Match
  // left by an earlier call is deleted before the new one takes its name. The preset's script runs
  // before the manager is made. For "duel" the middle part reads exec("presets/duel.cs");.
  const std::string source = std::string("if (isObject(Match)) Match.delete();") +
                             "$LevelGen::blocksLoaded = 0;" + "exec(\"presets/" + preset +
                             ".cs\");" + "new VorskManager(Match) { visMode = 0; };";
  script::Evaluate(source, "bench.cs");
}

// Each iteration generates again from the preset's one seed, on the Match made before the loop, so
// the manager's construction is not timed.
void generate(benchmark::State& state, const char* preset) {
  startPreset(preset);
  for (auto _ : state) {
    script::Evaluate("$Bench::attempts = generateLevel($Preset::seed);", "bench.cs");
  }
  // Holds the result of the last iteration only; zero is taken to mean that no map was accepted.
  if (Con::getIntVariable("$Bench::attempts") == 0) state.SkipWithError("no accepted map");
}

void loadGenerated(benchmark::State& state, const char* preset) {
  startPreset(preset);
  // Generated once outside the timed loop, to leave the level in memory for the loads below. Each
  // load fills a new Encounter, so its construction and destruction are timed too.
  script::Evaluate("generateLevel($Preset::seed);", "bench.cs");
  for (auto _ : state) {
    Encounter encounter;
    benchmark::DoNotOptimize(encounter.load("memory:match/turn0.enc", false, false, true));
  }
}

void BM_GenerateDuel_ours(benchmark::State& s) {
  generate(s, "duel");
}
void BM_GenerateDuel_base(benchmark::State& s) {
  loadGenerated(s, "duel");
}
void BM_GenerateStandard_ours(benchmark::State& s) {
  generate(s, "standard");
}
void BM_GenerateStandard_base(benchmark::State& s) {
  loadGenerated(s, "standard");
}
void BM_GenerateLarge_ours(benchmark::State& s) {
  generate(s, "large");
}
void BM_GenerateLarge_base(benchmark::State& s) {
  loadGenerated(s, "large");
}
BENCHMARK(BM_GenerateDuel_ours)->Name("generate_duel/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDuel_base)->Name("generate_duel/base")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateStandard_ours)->Name("generate_standard/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateStandard_base)->Name("generate_standard/base")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateLarge_ours)->Name("generate_large/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateLarge_base)->Name("generate_large/base")->Unit(benchmark::kMillisecond);

constexpr float kBigLevel = 4000.0f;

// Rooms of 8-thick walls with a door each, on a 200-unit pitch.
Encounter& bigLevel() {
  static Encounter level;
  // Walls already present mean an earlier call filled the level, so they are not added twice.
  if (!level.getWalls().getWalls().empty()) return level;
  auto add = [](const RectF& r) {
    auto* wall = new WallBlock;
    wall->setRect(r);
    level.getWalls().addWall(wall);
  };
  // Starts run 40, 240, up to 3640, as 3840 + 160 is not below 4000. That gives 19 by 19 rooms of
  // five wall pieces, 1805 in all, with 40 units between neighbours.
  for (float y = 40; y + 160 < kBigLevel; y += 200) {
    for (float x = 40; x + 160 < kBigLevel; x += 200) {
      add({x, y, 160, 8});
      add({x, y, 8, 160});
      add({x + 152, y, 8, 160});
      // This side is two pieces of 60 with the door between them, from x + 60 to x + 100.
      add({x, y + 152, 60, 8});
      add({x + 100, y + 152, 60, 8});
    }
  }
  return level;
}

void BM_MapCheck_ours(benchmark::State& state) {
  setUpOnce();
  const Encounter& level = bigLevel();
  ZoneAdjacency check;
  // Two full-height strips, 400 wide, at the left and right edges, so the rooms lie between and
  // partly under them.
  check.addZone({0, 0, 400, kBigLevel});
  check.addZone({kBigLevel - 400, 0, 400, kBigLevel});
  MapCheckGrid grid;
  for (auto _ : state) {
    check.calculate(kBigLevel, kBigLevel, level, grid, nullptr);
    benchmark::DoNotOptimize(grid.generatedMapOk);
  }
  if (!grid.generatedMapOk) state.SkipWithError("the check failed");
}

void BM_MapCheck_base(benchmark::State& state) {
  MapCheckGrid grid;
  for (auto _ : state) {
    // Written out by hand: 501 * 501 is 251,001 cells. It does not follow kBigLevel, so a change
    // to that needs a change here.
    grid.gridWidth = grid.gridHeight = 501;
    grid.cells.assign(501 * 501, 0);
    for (std::uint8_t& cell : grid.cells) cell = static_cast<std::uint8_t>(cell + 1);
    benchmark::DoNotOptimize(grid.cells.data());
  }
}
BENCHMARK(BM_MapCheck_ours)->Name("map_check_4000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapCheck_base)->Name("map_check_4000/base")->Unit(benchmark::kMillisecond);

// The standard level's zones: the game zone, the sides' zones and a dozen
// area zones.
void addBidZones(Encounter& encounter) {
  auto add = [&](const char* name, const RectF& r) {
    auto* zone = new Trigger(name, true);
    zone->rect = r;
    encounter.addTrigger(zone);
  };
  add("gameZone", {0, 0, 900, 900});
  add("move1", {0, 0, 270, 900});
  add("move2", {630, 0, 270, 900});
  for (int i = 0; i < 12; ++i) {
    // Four columns and three rows: i = 6 is column 2, row 1, at (460, 340). The last zone ends at
    // (750, 690), inside the game zone.
    add("area_1",
        {static_cast<float>(60 + (i % 4) * 200), static_cast<float>(60 + (i / 4) * 280), 90, 70});
  }
}

void BM_BidGrid_ours(benchmark::State& state) {
  setUpOnce();
  std::size_t made = 0;
  for (auto _ : state) {
    Encounter encounter;
    addBidZones(encounter);
    generateBidGrid(encounter, 60, nullptr);
    // Counts all triggers of the last iteration, the 15 starting zones included.
    made = encounter.getTriggers().size();
  }
  state.counters["zones"] = static_cast<double>(made);
}

void BM_BidGrid_base(benchmark::State& state) {
  setUpOnce();
  Encounter sample;
  addBidZones(sample);
  generateBidGrid(sample, 60, nullptr);
  // The 15 are the three named zones and twelve area zones of addBidZones, and must change with
  // them. The rest is what the generator added.
  const std::size_t cells = sample.getTriggers().size() - 15;
  for (auto _ : state) {
    Encounter encounter;
    addBidZones(encounter);
    for (std::size_t i = 0; i < cells; ++i) {
      auto* zone = new Trigger("bidzone_");
      // Position does not matter here: the zones all share one rectangle, as only making and
      // adding them is measured.
      zone->rect = {0, 0, 60, 60};
      encounter.addTrigger(zone);
    }
  }
}
BENCHMARK(BM_BidGrid_ours)->Name("bid_grid/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BidGrid_base)->Name("bid_grid/base")->Unit(benchmark::kMicrosecond);

}  // namespace
