// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// Line of sight on a 900 x 900 level with 500 walls: a unit's sight test
// answered from the cache (warm) against the same tests cast through the
// walls (cold), as a ratio; the longest cache bucket after 50 simulated
// turns of ten units a side looking about them (a figure); and an explosion
// that cuts its walls and so clears the cache, against one world step of the
// same world (the ratio is the explosion's cost in world steps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Explosion.h"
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
constexpr int kPairs = 512;

// A coordinate of the level, 50 units clear of its edges.
float coordinate(Draws& d) {
  return 50.0f + d.next() * (kLevel - 100.0f);
}

// A registered match over the walled level with ten units a side walking
// routes across it, engaging what they see.
class LosFixture {
 public:
  LosFixture() {
    manager = startBenchMatch();
    data = new PlayerData;
    data->name = StringTable::insert("BenchLooker");
    data->maxVisRange = 2000.0f;
    data->maxRange = 700.0f;
    data->visAngle = 70.0f;
    data->registerObject();
    manager->addPlayerData(data);
    world = new WorldState;
    manager->setCurrentWorld(world);
    Draws d;
    addScatteredWalls(*world->getWalls(), d, 500, 0.0f, kLevel - 90.0f, kLevel - 90.0f);
    for (int side = 1; side <= 2; ++side) {
      for (int i = 0; i < 10; ++i) {
        const float x = side == 1 ? 60.0f : kLevel - 60.0f;
        const float y = 60.0f + static_cast<float>(i) * (kLevel - 120.0f) / 10.0f;
        auto* unit = new Player(data, StringTable::empty());
        unit->setId(manager->takeNextObjectId());
        unit->setTeam(side);
        unit->setPosition(x, y);
        Plan* plan = PlanEditor::newPlanAt(x, y);
        for (int leg = 0; leg < 12; ++leg)
          plan->addWaypoint(coordinate(d), coordinate(d), 0.0f, Waypoint::kNormal, false);
        unit->pushPlan(plan);
        unit->sightReaction = 1;
        world->addUnit(unit);
      }
    }
    world->getWalls()->buildGrid(0.0f, 0.0f, kLevel, kLevel, *world);
    manager->firstSeed = 77;
    Sim::gameRandom().setSeed(manager->firstSeed);
    for (int i = 0; i < kPairs; ++i) {
      from.push_back({coordinate(d), coordinate(d)});
      to.push_back({coordinate(d), coordinate(d)});
    }
    viewer = static_cast<Player*>(world->getUnits().front());
    target = static_cast<Player*>(world->getUnits().back());
  }
  ~LosFixture() {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
    LineOfSightCache::instance().clear();
  }
  // The sight test of pair i, with the two units placed at its ends.
  bool look(int i) {
    viewer->setPosition(from[i].x, from[i].y);
    target->setPosition(to[i].x, to[i].y);
    return viewer->hasLineOfSight(target, true, false, 0.0f, 0.0f);
  }

  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
  WorldState* world = nullptr;
  Player* viewer = nullptr;
  Player* target = nullptr;
  std::vector<Vec2> from;
  std::vector<Vec2> to;
};

void warmSight(benchmark::State& state) {
  LosFixture f;
  for (int i = 0; i < kPairs; ++i) f.look(i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.look(i));
    i = (i + 1) % kPairs;
  }
}

void coldSight(benchmark::State& state) {
  LosFixture f;
  int i = 0;
  for (auto _ : state) {
    // Every pair once between clears: each test casts.
    if (i == 0) LineOfSightCache::instance().clear();
    benchmark::DoNotOptimize(f.look(i));
    i = (i + 1) % kPairs;
  }
}

void bucketAfterFiftyTurns(benchmark::State& state) {
  std::int32_t longest = 0;
  for (auto _ : state) {
    LosFixture f;
    LineOfSightCache::instance().clear();
    f.manager->step(50 * 156, false);
    LineOfSightCache& cache = LineOfSightCache::instance();
    longest = 0;
    for (std::int32_t b = 0; b < cache.bucketCount(); ++b)
      longest = std::max(longest, cache.bucket(b).count);
  }
  state.counters["longest_bucket"] = static_cast<double>(longest);
}

// An explosion that cuts the walls within 60 of it and clears the cache,
// on a fresh copy of the world each time.
void explosionWithCut(benchmark::State& state) {
  LosFixture f;
  f.manager->step(20, false);
  WorldState source;
  f.world->copyTo(source);
  Draws d;
  for (auto _ : state) {
    state.PauseTiming();
    auto* copy = new WorldState;
    source.copyTo(*copy);
    // The world before goes with the swap.
    f.manager->setCurrentWorld(copy);
    const float x = coordinate(d);
    const float y = coordinate(d);
    state.ResumeTiming();
    Explosion::explode(*copy, x, y, 100.0f, 60.0f, 1000.0f, nullptr, 0, 0);
    copy->getWalls()->cutCircle(x, y, 60.0f);
  }
}

void oneWorldStep(benchmark::State& state) {
  LosFixture f;
  f.manager->step(20, false);
  for (auto _ : state) f.manager->step(1, false);
}

}  // namespace

BENCHMARK(warmSight)->Name("hasLineOfSight/ours");
BENCHMARK(coldSight)->Name("hasLineOfSight/base");
BENCHMARK(bucketAfterFiftyTurns)->Name("bucket_after_50_turns")->Iterations(1)->UseRealTime();
BENCHMARK(explosionWithCut)->Name("explosion_with_cut/ours")->Iterations(200);
BENCHMARK(oneWorldStep)->Name("explosion_with_cut/base")->Iterations(200);
