// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The simulation core on a 900 x 900 level with 500 walls, units walking
// zig-zag routes (movement only): the real-time factor of 5v5 and 10v10 play
// (simulated ms per wall ms, as a figure); the same with combat (machine
// gunners engaging what they see) for 2v2 to 20v20 on 900 x 900 and
// 1600 x 1600 (walls as dense), with the cost of doubling the squads from
// 5v5 to 10v10 as a ratio (goal at most 4.5); a snapshot copy of the 20-unit
// world against one step of it; and a seek to a random mid-turn time (the
// snapshot restored, then whole ticks) against stepping the same ticks from
// a world already restored.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/LineOfSightCache.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/Sim.h"

namespace {

constexpr float kLevel = 900.0f;
constexpr float kTurn = 4992.0f;

// A plan from (x, y) through legs points drawn over the level.
Plan* zigZagPlan(float x, float y, int legs, Draws& d, float level) {
  Plan* plan = PlanEditor::newPlanAt(x, y);
  for (int i = 0; i < legs; ++i) {
    const float nx = 50.0f + d.next() * (level - 100.0f);
    const float ny = 50.0f + d.next() * (level - 100.0f);
    plan->addWaypoint(nx, ny, 0.0f, Waypoint::kNormal, false);
  }
  return plan;
}

// A registered match manager over a level of 500 walls per 900 x 900 with
// the units of both sides on their routes; with combat they carry machine
// guns and engage on sight.
class SimFixture {
 public:
  explicit SimFixture(int unitsPerSide, float level = kLevel, bool combat = false) {
    manager = startBenchMatch();
    data = new PlayerData;
    data->name = StringTable::insert("BenchSoldier");
    if (combat) {
      data->weaponType = StringTable::insert("machinegun");
      data->maxRange = 700.0f;
      data->weaponArg1 = 700.0f;
      data->timeBetweenRounds = 150;
      data->bulletsBeforeHit = 2;
      data->visAngle = 70.0f;
      data->maxVisRange = 2000.0f;
      data->standRunSpeed = 3.0f;
    }
    data->registerObject();
    manager->addPlayerData(data);
    world = new WorldState;
    manager->setCurrentWorld(world);
    Draws d;
    const int walls = static_cast<int>(500.0f * (level / kLevel) * (level / kLevel));
    addScatteredWalls(*world->getWalls(), d, walls, 0.0f, level - 90.0f, level - 90.0f);
    for (int side = 1; side <= 2; ++side) {
      for (int i = 0; i < unitsPerSide; ++i) {
        const float x = side == 1 ? 60.0f : level - 60.0f;
        const float rows = static_cast<float>(std::max(unitsPerSide, 10));
        const float y = 60.0f + static_cast<float>(i) * (level - 120.0f) / rows;
        auto* unit = new Player(data, StringTable::empty());
        unit->setId(manager->takeNextObjectId());
        unit->setTeam(side);
        unit->setPosition(x, y);
        unit->pushPlan(zigZagPlan(x, y, 12, d, level));
        if (combat) unit->sightReaction = 1;
        world->addUnit(unit);
      }
    }
    world->getWalls()->buildGrid(0.0f, 0.0f, level, level, *world);
    // Sight answers of another fixture's walls do not hold here.
    LineOfSightCache::instance().clear();
    manager->firstSeed = 77;
    Sim::gameRandom().setSeed(manager->firstSeed);
  }
  ~SimFixture() {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }

  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
  WorldState* world = nullptr;
};

// Ten turns of play, one tick per iteration.
void realTime(benchmark::State& state) {
  SimFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.manager->step(1, false);
  state.counters["realtime_x"] = benchmark::Counter(0.032 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// Ten turns of play with combat, one tick per iteration: units per side and
// the level's side are the arguments.
void playCombat(benchmark::State& state, int unitsPerSide, float level) {
  SimFixture f(unitsPerSide, level, true);
  for (auto _ : state) f.manager->step(1, false);
  state.counters["realtime_x"] = benchmark::Counter(0.032 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void combatRealTime(benchmark::State& state) {
  playCombat(state, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
}

void combat10v10(benchmark::State& state) {
  playCombat(state, 10, kLevel);
}

void combat5v5(benchmark::State& state) {
  playCombat(state, 5, kLevel);
}

void copyWorld(benchmark::State& state) {
  SimFixture f(10);
  f.manager->step(20, false);
  WorldState copy;
  for (auto _ : state) f.world->copyTo(copy);
}

void stepWorld(benchmark::State& state) {
  SimFixture f(10);
  f.manager->step(20, false);
  for (auto _ : state) f.manager->step(1, false);
}

// The second turn is the current one: the run-through leaves the snapshot
// at the end of the first.
void prepareSeek(SimFixture& f) {
  f.manager->turnStartTime = 2.0f * kTurn;
  f.manager->turnEndTime = 3.0f * kTurn;
  f.manager->runThroughTurn();
}

float midTurnTime(Draws& d) {
  return kTurn + 32.0f + d.next() * (kTurn - 64.0f);
}

void seekFromSnapshot(benchmark::State& state) {
  SimFixture f(10);
  prepareSeek(f);
  Draws d;
  for (auto _ : state) {
    state.PauseTiming();
    const float t = midTurnTime(d);
    f.manager->goToTime(2.0f * kTurn - 32.0f);
    state.ResumeTiming();
    f.manager->goToTime(t);
  }
}

void stepFromSnapshot(benchmark::State& state) {
  SimFixture f(10);
  prepareSeek(f);
  const WorldSnapshot& snapshot = f.manager->getSnapshots().front();
  Draws d;
  for (auto _ : state) {
    state.PauseTiming();
    const float t = midTurnTime(d);
    auto* world = new WorldState;
    snapshot.world->copyTo(*world);
    f.manager->setCurrentWorld(world);
    f.manager->playbackTime = snapshot.time;
    Sim::gameRandom().setSeed(snapshot.randomSeed);
    f.manager->setNextObjectId(snapshot.nextFreeId);
    state.ResumeTiming();
    f.manager->step(static_cast<std::int32_t>((t - snapshot.time) / 32.0f), false);
  }
}

}  // namespace

BENCHMARK(realTime)->Name("realTime_5v5")->Arg(5)->Iterations(1560)->UseRealTime();
BENCHMARK(realTime)->Name("realTime_10v10")->Arg(10)->Iterations(1560)->UseRealTime();
BENCHMARK(combatRealTime)
    ->Name("combat_realTime")
    ->ArgsProduct({{2, 5, 10, 20}, {900, 1600}})
    ->Iterations(1560)
    ->UseRealTime();
// The cost of doubling the squads from 5v5 to 10v10, with combat on 900 x 900.
BENCHMARK(combat10v10)->Name("doubling_10v10_over_5v5/ours")->Iterations(1560)->UseRealTime();
BENCHMARK(combat5v5)->Name("doubling_10v10_over_5v5/base")->Iterations(1560)->UseRealTime();
BENCHMARK(copyWorld)->Name("copyTo_20units_500walls/ours");
BENCHMARK(stepWorld)->Name("copyTo_20units_500walls/base");
BENCHMARK(seekFromSnapshot)->Name("goToTime_midTurn/ours")->Iterations(40)->UseRealTime();
BENCHMARK(stepFromSnapshot)->Name("goToTime_midTurn/base")->Iterations(40)->UseRealTime();
