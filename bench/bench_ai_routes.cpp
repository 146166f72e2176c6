// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// Route searches of the computer opponent: routes from a unit's cell to every
// free cell of its last slice (23 x 23 cells) in a scenario of ten slices
// over a walled 800 x 800 zone, with a band of losing cells to cross and
// engaged cells beside it, plan and orders included ("searches_per_s" is the
// rate). The baseline is copying one 40 x 40 slice from the occupancy grid,
// which the rating does ten times per unit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/ai/Charon.h"
#include "game/ai/RatingScenario.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace {

constexpr int kUnitCell = 20;
constexpr int kHalfWidth = 11;

struct RouteScene {
  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
  Player* unit = nullptr;
  std::unique_ptr<Trigger> zone;
  std::unique_ptr<AIOccupancyGrid> grid;
  std::unique_ptr<Charon> planner;
  std::unique_ptr<RatingScenario> scenario;
  std::vector<CellRef> goals;

  RouteScene() {
    manager = startBenchMatch();
    manager->setCurrentWorld(new WorldState);
    WorldState& world = *manager->getCurrentWorld();
    // Walls with gaps across the unit's surroundings.
    const RectF walls[] = {{300, 300, 8, 90},  {300, 430, 8, 90}, {480, 340, 8, 140},
                           {340, 520, 120, 8}, {330, 280, 60, 8}, {420, 280, 90, 8},
                           {250, 380, 40, 8},  {520, 420, 8, 60}};
    for (const RectF& rect : walls) {
      auto* wall = new WallBlock;
      wall->setRect(rect);
      world.getWalls()->addWall(wall);
    }
    zone = std::make_unique<Trigger>("gameZone");
    zone->setRect({0, 0, 800, 800});
    grid = std::make_unique<AIOccupancyGrid>();
    grid->build();
    data = new PlayerData;
    data->registerObject();
    unit = new Player(data, "");
    unit->setId(7);
    unit->setTeam(2);
    const Vec2 centre = grid->cellCentre(kUnitCell, kUnitCell);
    unit->setPosition(centre.x, centre.y);
    world.addUnit(unit);
    planner = std::make_unique<Charon>();
    scenario = std::make_unique<RatingScenario>(*planner, *grid, world, unit->getId());
    for (int s = 0; s < 10; ++s) {
      auto slice = std::make_unique<LocalGrid>();
      slice->centreOn(*grid, kUnitCell, kUnitCell);
      for (int c = 0; c < LocalGrid::kSize; ++c) {
        for (int r = 0; r < LocalGrid::kSize; ++r) {
          OccupancyCell& cell = slice->at(c, r);
          const int dc = c - LocalGrid::kCentre;
          const int dr = r - LocalGrid::kCentre;
          const int half = s + 2;
          if (dc < -half || dc > half || dr < -half || dr > half) {
            cell.flags &= ~OccupancyCell::kFree;
            continue;
          }
          // A band of losing cells a few cells east, engaged around it.
          if (dc == 4 + s / 3) {
            cell.flags |= OccupancyCell::kLosing | OccupancyCell::kEngaged;
            cell.time = 600.0f + 40.0f * static_cast<float>(r % 5);
          } else if (dc == 5 + s / 3 || dc == 3 + s / 3) {
            cell.flags |= OccupancyCell::kEngaged;
          }
        }
      }
      scenario->slices.push_back(std::move(slice));
    }
    const LocalGrid& last = *scenario->slices.back();
    for (int c = kUnitCell - kHalfWidth; c <= kUnitCell + kHalfWidth; ++c) {
      for (int r = kUnitCell - kHalfWidth; r <= kUnitCell + kHalfWidth; ++r) {
        if (last.at(c, r).isFree() && grid->isFree(c, r)) goals.push_back({c, r});
      }
    }
  }
  ~RouteScene() {
    scenario.reset();
    planner.reset();
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
};

void routeSearch(benchmark::State& state) {
  RouteScene scene;
  std::size_t i = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const CellRef goal = scene.goals[i];
    Plan* plan = scene.scenario->routeTo(kUnitCell, kUnitCell, goal.column, goal.row,
                                         512.0f * static_cast<float>(i % 4), 5200.0f, *scene.unit);
    benchmark::DoNotOptimize(plan);
    if (plan != nullptr) {
      ++found;
      delete plan;
    }
    i = (i + 1) % scene.goals.size();
  }
  state.counters["searches_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["routed_share"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}

void sliceCopy(benchmark::State& state) {
  RouteScene scene;
  LocalGrid slice;
  for (auto _ : state) {
    slice.centreOn(*scene.grid, kUnitCell, kUnitCell);
    benchmark::DoNotOptimize(slice.at(0, 0));
  }
}

}  // namespace

BENCHMARK(routeSearch)->Name("routeSearch_vs_sliceCopy/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(sliceCopy)->Name("routeSearch_vs_sliceCopy/base")->Unit(benchmark::kMicrosecond);
