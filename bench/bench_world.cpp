// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// World queries over one fixture of 800 walls, 20 units and 50 objects in a
// 2000 x 2000 zone: segment casts through the wall grid against the plain scan
// of every candidate, the grid build against one full rectangle pass, a wall
// cut (with the content hash and the line-of-sight clear) against one wall-set
// copy, and the radius query on its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/units/LineOfSightCache.h"

namespace {

constexpr float kZone = 2000.0f;

// Builds the fixture with the given number of walls and a fixed 70 other objects. Each call starts
// a new Draws, and the layout follows the order of the draws, so adding or moving one changes
// everything placed after it.
std::unique_ptr<WorldState> makeWorld(int walls) {
  qvl::getRttiManager()->BuildTree();
  auto world = std::make_unique<WorldState>();
  Draws d;
  for (int i = 0; i < walls; ++i) {
    auto* w = new WallBlock(i % 4 == 0);
    const bool horizontal = d.next() < 0.5f;
    const float length = 20.0f + 100.0f * d.next();
    // A wall is at most 120 long, so keeping its corner 130 short of the far edge holds it inside
    // the zone: 1870 + 120 = 1990.
    w->setRect({d.next() * (kZone - 130.0f), d.next() * (kZone - 130.0f),
                horizontal ? length : 8.0f, horizontal ? 8.0f : length});
    world->getWalls()->addWall(w);
  }
  for (int i = 0; i < 70; ++i) {
    auto* o = new WorldObject;
    o->setBox({0, 0, 16, 16});
    o->setPosition(d.next() * kZone, d.next() * kZone);
    // The first 20 are typed as units and go in through addUnit; the other 50 are appended
    // straight to the object list.
    if (i < 20) {
      o->setType(kTypeUnit);
      world->addUnit(o);
    } else {
      world->getObjects().push_back(o);
    }
  }
  // The grid is built last, once the walls and objects are all in the world.
  world->getWalls()->buildGrid(0, 0, kZone, kZone, *world);
  return world;
}

// Segments of one length in many directions from points all over the zone.
std::vector<float> segments(float length) {
  // Each segment takes four floats in a row: start x, start y, end x, end y. Starts keep 100 from
  // the edges, so segments of 50 stay in the zone while longer ones may end outside it.
  std::vector<float> out;
  Draws d;
  for (int i = 0; i < 256; ++i) {
    const float x = 100.0f + d.next() * (kZone - 200.0f);
    const float y = 100.0f + d.next() * (kZone - 200.0f);
    const float a = d.next() * 6.2831853f;
    out.insert(out.end(), {x, y, x + length * std::cos(a), y + length * std::sin(a)});
  }
  return out;
}

void castGrid(benchmark::State& state) {
  // range(0) is the segment length and range(1) the number of walls.
  auto world = makeWorld(static_cast<int>(state.range(1)));
  const auto s = segments(static_cast<float>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        world->castSegment(s[i], s[i + 1], s[i + 2], s[i + 3], nullptr, false, false, -1.0f));
    // The list holds 256 * 4 = 1,024 floats, so steps of four wrap exactly onto the start of a
    // segment.
    i = (i + 4) % s.size();
  }
}

void castPlain(benchmark::State& state) {
  auto world = makeWorld(static_cast<int>(state.range(1)));
  const auto s = segments(static_cast<float>(state.range(0)));
  // One hit buffer serves all the casts, so its construction is not timed.
  RayHitBuffer hits;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        world->castSegmentPlain(hits, s[i], s[i + 1], s[i + 2], s[i + 3], nullptr, false, -1.0f));
    i = (i + 4) % s.size();
  }
}

void buildGrid(benchmark::State& state) {
  auto world = makeWorld(500);
  // makeWorld has built the grid already, so every timed call is a rebuild over the same walls.
  for (auto _ : state) world->getWalls()->buildGrid(0, 0, kZone, kZone, *world);
}

void fullRectPass(benchmark::State& state) {
  auto world = makeWorld(500);
  for (auto _ : state)
    benchmark::DoNotOptimize(world->collectInRect({0, 0, kZone, kZone}, true, true));
}

void cutHashClear(benchmark::State& state) {
  auto world = makeWorld(800);
  WallSet pristine;
  pristine.copyFrom(*world->getWalls());
  Draws d;
  for (auto _ : state) {
    state.PauseTiming();
    // Restores the uncut walls before each cut, with the clock stopped. Otherwise cuts would pile
    // up and later passes would work on a different wall set from the first.
    world->getWalls()->copyFrom(pristine);
    const float x = d.next() * kZone;
    const float y = d.next() * kZone;
    state.ResumeTiming();
    world->getWalls()->cutRect(x, y, 60.0f, 60.0f);
    benchmark::DoNotOptimize(world->getWalls()->contentHash());
    LineOfSightCache::instance().clear();
  }
}

void copyWalls(benchmark::State& state) {
  auto world = makeWorld(800);
  WallSet copy;
  for (auto _ : state) copy.copyFrom(*world->getWalls());
}

void radiusQuery(benchmark::State& state) {
  auto world = makeWorld(800);
  Draws d;
  std::vector<float> points;
  for (int i = 0; i < 512; ++i) points.push_back(d.next() * kZone);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world->collectInRadius(points[i], points[i + 1], 8.0f, false, true));
    // The 512 floats are 256 pairs of x and y, so the index moves by two.
    i = (i + 2) % points.size();
  }
}

}  // namespace

// ArgsProduct combines one list per argument: lengths 50 and 800 with wall counts 300 and 800,
// four runs in all. castPlain has to use the same lists for the pairs to compare.
BENCHMARK(castGrid)->Name("cast/ours")->ArgsProduct({{50, 800}, {300, 800}});
BENCHMARK(castPlain)->Name("cast/base")->ArgsProduct({{50, 800}, {300, 800}});
BENCHMARK(buildGrid)->Name("buildGrid_500/ours");
BENCHMARK(fullRectPass)->Name("buildGrid_500/base");
BENCHMARK(cutHashClear)->Name("cutHashClear_800/ours");
BENCHMARK(copyWalls)->Name("cutHashClear_800/base");
BENCHMARK(radiusQuery)->Name("collectInRadius_800");
