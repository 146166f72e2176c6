// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The grenade throw refinement (4 + 1 simulated flights per throw) of 16
// throwers on a 900 x 900 level with 300 walls: on 4 job workers against the
// same flights run inline on the calling thread (the ratio below 1 is the
// gain of the workers).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "engine/core/thread/JobManager.h"
#include "game/ai/Charon.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace {

// Times the same set of grenade throws with and without a job manager alive. ThrowFixture places
// the throwers in a walled world and gives each a direction and a target; refineAll() then passes
// every throw to Charon::refineThrowDistance(). The two benchmarks run identical code apart from
// the JobManager_c that refineOnWorkers() creates.
constexpr float kLevel = 900.0f;
constexpr int kThrowers = 16;

class ThrowFixture {
 public:
  ThrowFixture() {
    manager = startBenchMatch();
    data = new PlayerData;
    data->name = StringTable::insert("BenchGrenadier");
    data->projectileType = 2;
    data->weaponArg1 = 80.0f;
    data->weaponArg2 = 1800.0f;
    data->weaponArg3 = 380.0f;
    data->registerObject();
    world = new WorldState;
    manager->setCurrentWorld(world);
    Draws d;
    addScatteredWalls(*world->getWalls(), d, 300, 0.0f, kLevel - 90.0f, kLevel - 90.0f);
    world->getWalls()->buildGrid(0, 0, kLevel, kLevel, *world);
    for (int i = 0; i < kThrowers; ++i) {
      // Each draw has its own statement, which fixes their order; as arguments of one call they
      // could be evaluated in any order. Four draws of 0.5 give the position (450, 450), an angle
      // of half a turn and a range of 225, so the target is (225, 450).
      const float x = 100.0f + d.next() * (kLevel - 200.0f);
      const float y = 100.0f + d.next() * (kLevel - 200.0f);
      const float angle = 6.2831853f * d.next();
      const float range = 100.0f + 250.0f * d.next();
      auto* thrower = new Player(data, "");
      thrower->setId(100 + 2 * i);
      thrower->setTeam(2);
      thrower->setPosition(x, y);
      world->addUnit(thrower);
      // throws and targets are filled together and share an index: entry i of each describes the
      // same throw. The direction has length 1, and the range shows only in the target.
      throws.push_back({thrower, {std::cos(angle), std::sin(angle)}});
      targets.push_back({x + range * std::cos(angle), y + range * std::sin(angle)});
    }
  }
  ~ThrowFixture() {
    // The throwers were built on data, so the manager goes first.
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }

  // Refines every throw once; returns the summed miss distances.
  float refineAll() {
    float total = 0.0f;
    for (std::size_t i = 0; i < throws.size(); ++i) {
      Vec2 throwVector;
      float miss = 0.0f;
      charon.refineThrowDistance(throwVector, *throws[i].first, *world, throws[i].second,
                                 targets[i], miss);
      // The sum gives the callers a result to keep, so the refinements cannot be optimised away.
      total += miss;
    }
    return total;
  }

  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
  WorldState* world = nullptr;
  // A value member: it is constructed before startBenchMatch() runs and destroyed after
  // Sim::shutdown().
  Charon charon;
  std::vector<std::pair<Player*, Vec2>> throws;
  std::vector<Vec2> targets;
};

void refineOnWorkers(benchmark::State& state) {
  ThrowFixture f;
  // Nothing hands jobs to refineAll(); that it exists is the whole difference from refineInline(),
  // so it must live through the loop. Declared after the fixture, it is destroyed before it.
  std::unique_ptr<qvl::JobManager_c> jobs(qvl::JobManager_c::CreateWithWorkers(4));
  for (auto _ : state) benchmark::DoNotOptimize(f.refineAll());
  // The library multiplies this kind of counter by the iterations itself, so only the 16 throws of
  // one pass are given.
  state.counters["throws/s"] = benchmark::Counter(static_cast<double>(kThrowers),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void refineInline(benchmark::State& state) {
  ThrowFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(f.refineAll());
  state.counters["throws/s"] = benchmark::Counter(static_cast<double>(kThrowers),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// Wall-clock time is needed here: the calling thread's CPU time would leave out the work done on
// the workers.
BENCHMARK(refineOnWorkers)->Name("throwRefinement_16throws/ours")->UseRealTime();
BENCHMARK(refineInline)->Name("throwRefinement_16throws/base")->UseRealTime();
