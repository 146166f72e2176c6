// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The planner's cell rating on a 900 x 900 level with 300 walls: one slice of
// 23 x 23 cells rated for a unit against 5 enemies ((cell, enemy) ratings per
// second is the "ratings" counter), against the bare face-off estimates of
// the same cells and enemies (both units' times to kill), which every rating
// runs; the ratio is the cost of the rating around its face-offs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/ai/Charon.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Trigger.h"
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

// Times Charon::rateSlice() against a plain loop of timeToKill() calls over the same cells.
// RatingFixture sets up one match for either benchmark: walls, one unit of team 2, five enemies of
// team 1, and a slice of the planner's grid centred on that unit. Both benchmarks cover the free
// cells of the same window, so their times can be divided by each other. The setup runs before the
// timed loop and is not measured.
constexpr float kLevel = 900.0f;
constexpr int kEnemies = 5;
// Cells on each side of the centre: 2 * 11 + 1 = 23 per axis, so the window holds at most 529
// cells.
constexpr std::int32_t kHalfWidth = 11;

class RatingFixture {
 public:
  RatingFixture() {
    manager = startBenchMatch();
    data = new PlayerData;
    data->name = StringTable::insert("BenchRifleman");
    data->maxRange = 700.0f;
    data->timeBetweenRounds = 150;
    data->registerObject();
    world = new WorldState;
    manager->setCurrentWorld(world);
    zone = std::make_unique<Trigger>("gameZone");
    zone->setRect({0.0f, 0.0f, kLevel, kLevel});
    manager->setGameZone(zone.get());
    Draws d;
    addScatteredWalls(*world->getWalls(), d, 300, 0.0f, kLevel - 90.0f, kLevel - 90.0f);
    world->getWalls()->buildGrid(0.0f, 0.0f, kLevel, kLevel, *world);
    unit = addUnit(450.0f, 450.0f, 2);
    // The enemies stand at x = 100, 270, 440, 610 and 780. The farthest is about 495 from the unit
    // at (450, 450), inside the maxRange of 700.
    for (int i = 0; i < kEnemies; ++i) addUnit(100.0f + 170.0f * static_cast<float>(i), 800.0f, 1);
    charon = std::make_unique<Charon>();
    // Built last, when the zone, the walls and the units are all in place.
    charon->rebuildGrid();
    const CellRef cell = charon->getGrid()->cellAt(unit->getPosition());
    slice.centreOn(*charon->getGrid(), cell.column, cell.row);
  }
  ~RatingFixture() {
    // The planner goes while the match still exists, and the zone is detached from the manager
    // before it is freed. The units were built on data, so it goes after the manager.
    charon.reset();
    manager->setGameZone(nullptr);
    zone.reset();
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }

  Player* addUnit(float x, float y, int team) {
    auto* p = new Player(data, StringTable::empty());
    p->setId(manager->takeNextObjectId());
    p->setTeam(team);
    p->setPosition(x, y);
    world->addUnit(p);
    return p;
  }
  // The free cells of the rated window.
  int freeCells() const {
    // Uses the same bounds and the same isFree() test as faceOffs(); change them together, or the
    // counter and the baseline cover different cells.
    int n = 0;
    for (int c = 0; c < LocalGrid::kSize; ++c)
      for (int r = 0; r < LocalGrid::kSize; ++r)
        n += std::abs(c - LocalGrid::kCentre) <= kHalfWidth &&
                     std::abs(r - LocalGrid::kCentre) <= kHalfWidth && slice.at(c, r).isFree()
                 ? 1
                 : 0;
    return n;
  }

  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
  WorldState* world = nullptr;
  std::unique_ptr<Trigger> zone;
  std::unique_ptr<Charon> charon;
  Player* unit = nullptr;
  LocalGrid slice;
};

void rateSlice(benchmark::State& state) {
  RatingFixture f;
  const int ratings = f.freeCells() * kEnemies;
  LocalGrid work;
  for (auto _ : state) {
    // Every pass must start from the unrated slice, not from the last pass's results. The copy
    // lies inside the timed loop and is part of the measured cost.
    work = f.slice;
    f.charon->rateSlice(work, *f.world, *f.unit, kHalfWidth, {0, nullptr, nullptr}, false,
                        f.unit->getPosition());
    benchmark::DoNotOptimize(work.rated.size());
  }
  // kIsRate only divides by the elapsed time, so the total is multiplied out here: 400 free cells
  // would give 400 * 5 = 2000 ratings per iteration.
  state.counters["ratings"] =
      benchmark::Counter(static_cast<double>(ratings) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The face-offs alone: the unit stood on each free cell against each enemy.
void faceOffs(benchmark::State& state) {
  RatingFixture f;
  const Vec2 home = f.unit->getPosition();
  for (auto _ : state) {
    float total = 0.0f;
    for (int c = 0; c < LocalGrid::kSize; ++c) {
      for (int r = 0; r < LocalGrid::kSize; ++r) {
        if (std::abs(c - LocalGrid::kCentre) > kHalfWidth ||
            std::abs(r - LocalGrid::kCentre) > kHalfWidth || !f.slice.at(c, r).isFree())
          continue;
        const OccupancyCell& cell = f.slice.at(c, r);
        f.unit->setPosition(cell.centreX, cell.centreY);
        for (WorldObject* object : f.world->getUnits()) {
          auto* enemy = static_cast<Player*>(object);
          // The world's units include the rated unit itself. Skipping it leaves five enemies with
          // two estimates each, ten calls per free cell.
          if (enemy == f.unit) continue;
          bool facing = false;
          float out = 0.0f;
          total += enemy->timeToKill(*f.unit, facing, &out);
          total += f.unit->timeToKill(*enemy, facing, nullptr);
        }
      }
    }
    // Puts the unit back, so that it ends each pass where it began.
    f.unit->setPosition(home.x, home.y);
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(rateSlice)->Name("rateSlice_23x23_5enemies/ours")->UseRealTime();
BENCHMARK(faceOffs)->Name("rateSlice_23x23_5enemies/base")->UseRealTime();
