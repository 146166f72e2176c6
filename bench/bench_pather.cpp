// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The path finder over random axis-aligned walls in a 2000 x 2000 zone: the
// graph build at 100 (the base), 300 and 600 walls (the 300 against the 100
// build gives the growth ratio; linking every pair of corner nodes predicts about 9), and
// routes whose straight corridor is blocked against the straight corridor
// test alone on the same start and goal points (the route's median time per
// call is the "median_us" counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/sim/Pather.h"

namespace {

constexpr float kZone = 2000.0f;

std::unique_ptr<WorldState> makeWorld(int walls) {
  qvl::getRttiManager()->BuildTree();
  auto world = std::make_unique<WorldState>();
  Draws d;
  for (int i = 0; i < walls; ++i) {
    auto* w = new WallBlock(i % 4 == 0);
    const bool horizontal = d.next() < 0.5f;
    const float length = 20.0f + 100.0f * d.next();
    w->setRect({50.0f + d.next() * (kZone - 230.0f), 50.0f + d.next() * (kZone - 230.0f),
                horizontal ? length : 8.0f, horizontal ? 8.0f : length});
    world->getWalls()->addWall(w);
  }
  world->getWalls()->buildGrid(0, 0, kZone, kZone, *world);
  return world;
}

template <int Walls>
void buildNodes(benchmark::State& state) {
  auto world = makeWorld(Walls);
  Pather pather;
  pather.setWorld(world.get(), false);
  for (auto _ : state) pather.buildNodes();
  state.counters["nodes"] = static_cast<double>(pather.getNodes().size());
}

// Start and goal points whose straight corridor is blocked.
struct Queries {
  std::unique_ptr<WorldState> world = makeWorld(300);
  std::vector<float> points;
  Queries() {
    Draws d;
    while (points.size() < 4 * 64) {
      const float x0 = 20.0f + d.next() * (kZone - 40.0f);
      const float y0 = 20.0f + d.next() * (kZone - 40.0f);
      const float x1 = 20.0f + d.next() * (kZone - 40.0f);
      const float y1 = 20.0f + d.next() * (kZone - 40.0f);
      if (!world->isPointPlaceable(x0, y0, nullptr) || !world->isPointPlaceable(x1, y1, nullptr) ||
          world->isSegmentClear(x0, y0, x1, y1, false))
        continue;
      points.insert(points.end(), {x0, y0, x1, y1});
    }
  }
};

void findRoute(benchmark::State& state) {
  Queries q;
  Pather pather;
  pather.setWorld(q.world.get(), false);
  pather.buildNodes();
  std::vector<Vec2> route;
  std::vector<double> micros;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        pather.findRoute(q.points[i], q.points[i + 1], q.points[i + 2], q.points[i + 3], route));
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
            .count());
    i = (i + 4) % q.points.size();
  }
  std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
}

void straightCorridor(benchmark::State& state) {
  Queries q;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        q.world->isSegmentClear(q.points[i], q.points[i + 1], q.points[i + 2], q.points[i + 3], false));
    i = (i + 4) % q.points.size();
  }
}

}  // namespace

BENCHMARK(buildNodes<100>)->Name("buildNodes_300vs100/base")->Unit(benchmark::kMillisecond);
BENCHMARK(buildNodes<300>)->Name("buildNodes_300vs100/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(buildNodes<600>)->Name("buildNodes_600")->Unit(benchmark::kMillisecond);
BENCHMARK(findRoute)->Name("findRoute_300/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(straightCorridor)->Name("findRoute_300/base")->Unit(benchmark::kMicrosecond);
