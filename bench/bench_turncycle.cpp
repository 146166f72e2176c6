// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The turn cycle on a 900 x 900 level with 300 walls and 5v5 units walking
// zig-zag routes: the run-through of ten turns (one snapshot a turn) against
// stepping the same ticks with no snapshot (the ratio is the snapshots'
// cost), and one turn's collate of the two sides' files, load for the active
// side and turn boundary, in ms (goal: under 50 ms, a tenth of a turn's
// planning pause).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/Waypoint.h"
#include "game/sim/TurnFileMerge.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace {

constexpr float kLevel = 900.0f;
constexpr float kTurn = 4992.0f;
constexpr int kTurns = 10;
constexpr int kUnitsPerSide = 5;

// A registered match manager playing an encounter of 300 walls with five
// units a side, each on a route of 40 legs (longer than ten turns' walk).
class TurnCycleFixture {
 public:
  TurnCycleFixture() {
    Con::registerGameEncounterEntries();
    Con::registerGameUnitsEntries();
    Con::registerGameMatchEntries();
    Con::registerGameMatchConsoleEntries();
    Sim::init();
    qvl::getRttiManager()->BuildTree();
    manager = new VorskManager;
    manager->registerObject();
    data = new PlayerData;
    data->name = StringTable::insert("BenchSoldier");
    data->registerObject();
    manager->addPlayerData(data);

    auto* encounter = new Encounter;
    auto* zone = new Trigger(StringTable::insert("gameZone"));
    zone->setRect({0.0f, 0.0f, kLevel, kLevel});
    encounter->addTrigger(zone);
    Draws d;
    addScatteredWalls(encounter->getWalls(), d, 300, 0.0f, kLevel - 90.0f, kLevel - 90.0f);
    for (int side = 1; side <= 2; ++side) {
      for (int i = 0; i < kUnitsPerSide; ++i) {
        const float x = side == 1 ? 60.0f : kLevel - 60.0f;
        const float y = 80.0f + static_cast<float>(i) * (kLevel - 160.0f) / kUnitsPerSide;
        const std::int32_t id = encounter->addUnit(x, y, side, data, "");
        Plan* plan = encounter->findUnitById(id)->getFirstPlan();
        for (int leg = 0; leg < 40; ++leg) {
          plan->addWaypoint(50.0f + d.next() * (kLevel - 100.0f),
                            50.0f + d.next() * (kLevel - 100.0f), 0.0f, Waypoint::kNormal, false);
        }
      }
    }
    encounter->randomSeed = 77;
    encounter->turnLength = kTurn;
    manager->useEncounter(encounter);
  }
  ~TurnCycleFixture() {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }

  // The match back at its beginning, its clock set for the turn after ten.
  void rewindForTenTurns() {
    manager->clearSnapshots();
    manager->turnStartTime = kTurns * kTurn;
    manager->turnEndTime = (kTurns + 1) * kTurn;
    manager->goToBeginning();
  }

  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
};

void runThrough(benchmark::State& state) {
  TurnCycleFixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.rewindForTenTurns();
    state.ResumeTiming();
    while (!f.manager->runThroughTurn()) {
    }
  }
}

void stepTenTurns(benchmark::State& state) {
  TurnCycleFixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.rewindForTenTurns();
    state.ResumeTiming();
    for (int turn = 0; turn < kTurns; ++turn) {
      f.manager->step(static_cast<std::int32_t>(kTurn / 32.0f), true);
    }
  }
}

// Both sides' files of the first turn, collated into the second turn's file,
// which is loaded for the active side (running the first turn through to
// the second's start) with its turn boundary.
void collateLoadBoundary(benchmark::State& state) {
  TurnCycleFixture f;
  f.manager->turnStartTime = 0.0f;
  f.manager->turnEndTime = kTurn;
  f.manager->saveCurrentTurn("memory:bench/turn1_side1.enc", "");
  f.manager->saveCurrentTurn("memory:bench/turn1_side2.enc", "");
  for (auto _ : state) {
    bool ok = mergeTurnFiles("memory:bench/turn1_side1.enc", "memory:bench/turn1_side2.enc",
                             "memory:bench/turn2.enc", nullptr, true, 1, nullptr);
    ok = ok && f.manager->loadEncounterForActiveTeam("memory:bench/turn2.enc", true);
    if (!ok) state.SkipWithError("the turn did not collate and load");
  }
}

}  // namespace

BENCHMARK(runThrough)->Name("runThrough_10turns_5v5/ours")->Iterations(20)->UseRealTime();
BENCHMARK(stepTenTurns)->Name("runThrough_10turns_5v5/base")->Iterations(20)->UseRealTime();
BENCHMARK(collateLoadBoundary)
    ->Name("collateLoadBoundary_perTurn_5v5")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();
