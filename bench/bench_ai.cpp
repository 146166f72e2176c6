// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The computer opponent's planner on an 800 x 800 level with 300 walls:
// whole planning runs (calcAITurn, then calcAIStep until done) for 3v3, 5v5
// and 8v8 at levels 1, 2 and 3, reported as seconds per run with the longest
// single step in ms beside the goals (5v5 at level 3 at most 1 s, no step
// over 250 ms); and one evaluateCombination of 5v5 against one world step of
// the same world (the ratio is the turn's 179 ticks plus the world copy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/ai/Charon.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/Sim.h"

namespace {

constexpr float kLevel = 800.0f;

// A registered match manager over the level, the squads in their start
// columns, the planner's grid built and the level trigger in the encounter.
class PlannerFixture {
 public:
  PlannerFixture(int unitsPerSide, int level) {
    manager = startBenchMatch();
    data = new PlayerData;
    data->name = StringTable::insert("BenchPlannerSoldier");
    data->maxRange = 700.0f;
    data->registerObject();
    manager->addPlayerData(data);
    auto* world = new WorldState;
    manager->setCurrentWorld(world);
    Draws d;
    addScatteredWalls(*world->getWalls(), d, 300, 120.0f, kLevel - 330.0f, kLevel - 90.0f);
    for (int side = 1; side <= 2; ++side) {
      for (int i = 0; i < unitsPerSide; ++i) {
        const float x = side == 1 ? 60.0f : kLevel - 60.0f;
        const float y = 40.0f + static_cast<float>(i) * (kLevel - 80.0f) / 8.0f;
        auto* unit = new Player(data, StringTable::empty());
        unit->setId(manager->takeNextObjectId());
        unit->setTeam(side);
        unit->setPosition(x, y);
        unit->setBasePlan(PlanEditor::newPlanAt(x, y));
        world->addUnit(unit);
      }
    }
    world->getWalls()->buildGrid(0.0f, 0.0f, kLevel, kLevel, *world);
    manager->firstSeed = 77;
    Sim::gameRandom().setSeed(manager->firstSeed);
    manager->turnStartTime = 0.0f;
    manager->turnEndTime = 4992.0f;
    manager->storeCurrentAsBase();
    gameZone.setRect({0.0f, 0.0f, kLevel, kLevel});
    manager->setGameZone(&gameZone);
    if (level != 2)
      manager->getEncounter()->addTrigger(
          new Trigger(("ailevel_" + std::to_string(level)).c_str()));
    charon = manager->getCharon();
    charon->rebuildGrid();
  }
  ~PlannerFixture() {
    manager->setGameZone(nullptr);
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }

  VorskManager* manager = nullptr;
  PlayerData* data = nullptr;
  Charon* charon = nullptr;
  Trigger gameZone{"gameZone"};
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// One whole run per iteration; the turn is planned without being written,
// so that every iteration plans the same match.
void planTurn(benchmark::State& state) {
  PlannerFixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double longest = 0.0;
  double steps = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    f.charon->calcAITurn(nullptr, nullptr);
    longest = std::max(longest, millisecondsSince(start));
    steps += 1.0;
    while (!f.charon->isDone()) {
      start = std::chrono::steady_clock::now();
      f.charon->calcAIStep();
      longest = std::max(longest, millisecondsSince(start));
      steps += 1.0;
    }
  }
  state.counters["longest_step_ms"] = longest;
  state.counters["steps"] = steps / static_cast<double>(state.iterations());
}

// The planner's world copy and candidates of a 5v5 run at level 1, taken
// once its search is done.
class EvaluationFixture : public PlannerFixture {
 public:
  EvaluationFixture() : PlannerFixture(5, 1) {
    world.reset(new WorldState);
    manager->getCurrentWorld()->copyTo(*world);
    for (WorldObject* object : world->getUnits()) {
      auto* unit = static_cast<Player*>(object);
      unit->plans.releaseAll();
      auto record = std::make_unique<UnitCandidates>();
      record->unitId = unit->getId();
      const Vec2 at = unit->getPosition();
      Plan* plan = PlanEditor::newPlanAt(at.x, at.y);
      plan->addWaypoint(kLevel / 2.0f, at.y, 0.0f, Waypoint::kNormal, false);
      record->plans.push_back(plan);
      (unit->getTeam() == 1 ? team1 : team2).push_back(std::move(record));
    }
  }
  std::unique_ptr<WorldState> world;
  CandidateList team1;
  CandidateList team2;
};

void evaluateCombination(benchmark::State& state) {
  EvaluationFixture f;
  AIObjective kill;
  float bonus = 0.0f;
  for (auto _ : state)
    f.charon->evaluateCombination(*f.world, f.team1, f.team2, 0, 0, kill, 0, &bonus);
  state.counters["evaluations_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void stepOnce(benchmark::State& state) {
  EvaluationFixture f;
  WorldState* live = f.manager->exchangeCurrentWorld(f.world.get());
  for (auto _ : state) f.manager->step(1, false);
  f.manager->exchangeCurrentWorld(live);
}

}  // namespace

BENCHMARK(planTurn)
    ->Name("planTurn_seconds")
    ->ArgNames({"perSide", "level"})
    ->ArgsProduct({{3, 5, 8}, {1, 2, 3}})
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(evaluateCombination)->Name("evaluateCombination_5v5/ours")->UseRealTime();
BENCHMARK(stepOnce)->Name("evaluateCombination_5v5/base")->UseRealTime();
