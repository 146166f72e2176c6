// deps: vorsk_game_sim vorsk_platform_script
// The simulation core on a 900 x 900 level with 500 walls, units walking
// zig-zag routes (movement only): the real-time factor of 5v5 and 10v10 play
// (simulated ms per wall ms, as a figure); a snapshot copy of the 20-unit
// world against one step of it; and a seek to a random mid-turn time (the
// snapshot restored, then whole ticks) against stepping the same ticks from
// a world already restored.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/Waypoint.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/Sim.h"

namespace {

constexpr float kLevel = 900.0f;
constexpr float kTurn = 4992.0f;

// Deterministic draws in [0, 1).
struct Draws {
  std::uint32_t state = 2463534242u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 1000000u) / 1000000.0f;
  }
};

// A plan from (x, y) through legs points drawn over the level.
Plan* zigZagPlan(float x, float y, int legs, Draws& d) {
  Plan* plan = VorskManager::makePlanAt(x, y);
  for (int i = 0; i < legs; ++i) {
    const float nx = 50.0f + d.next() * (kLevel - 100.0f);
    const float ny = 50.0f + d.next() * (kLevel - 100.0f);
    plan->addWaypoint(nx, ny, 0.0f, Waypoint::kNormal, false);
  }
  return plan;
}

// A registered match manager over a level of 500 walls with the units of
// both sides on their routes.
class SimFixture {
 public:
  explicit SimFixture(int unitsPerSide) {
    Con::registerGameEncounterEntries();
    Con::registerGameUnitsEntries();
    Con::registerGameMatchEntries();
    Sim::init();
    qvl::getRttiManager()->BuildTree();
    manager = new VorskManager;
    manager->registerObject();
    data = new PlayerData;
    data->name = StringTable::insert("BenchSoldier");
    data->registerObject();
    manager->addPlayerData(data);
    world = new WorldState;
    manager->setCurrentWorld(world);
    Draws d;
    for (int i = 0; i < 500; ++i) {
      auto* wall = new WallBlock(i % 5 == 0);
      const bool horizontal = d.next() < 0.5f;
      const float length = 20.0f + 60.0f * d.next();
      wall->setRect({d.next() * (kLevel - 90.0f), d.next() * (kLevel - 90.0f),
                     horizontal ? length : 8.0f, horizontal ? 8.0f : length});
      world->getWalls()->addWall(wall);
    }
    for (int side = 1; side <= 2; ++side) {
      for (int i = 0; i < unitsPerSide; ++i) {
        const float x = side == 1 ? 60.0f : kLevel - 60.0f;
        const float y = 60.0f + static_cast<float>(i) * (kLevel - 120.0f) / 10.0f;
        auto* unit = new Player(data, StringTable::empty());
        unit->setId(manager->takeNextObjectId());
        unit->setTeam(side);
        unit->setPosition(x, y);
        unit->pushPlan(zigZagPlan(x, y, 12, d));
        world->addUnit(unit);
      }
    }
    world->getWalls()->buildGrid(0.0f, 0.0f, kLevel, kLevel, *world);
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
BENCHMARK(copyWorld)->Name("copyTo_20units_500walls/ours");
BENCHMARK(stepWorld)->Name("copyTo_20units_500walls/base");
BENCHMARK(seekFromSnapshot)->Name("goToTime_midTurn/ours")->Iterations(40)->UseRealTime();
BENCHMARK(stepFromSnapshot)->Name("goToTime_midTurn/base")->Iterations(40)->UseRealTime();
