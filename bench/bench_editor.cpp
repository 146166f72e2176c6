// deps: vorsk_game_match_console vorsk_game_sim vorsk_platform_script
// The plan editor over a match with 300 random walls in a 2000 x 2000 game
// zone: laying a route with the editor (the path finder's route, every
// waypoint placed through the editor's checks, and the plan cut back to its
// start for the next call) against the path finder's route alone on the
// same points; and an order adder that places its order against the same
// adder refused by the edit gate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/UnitStateOrders.h"
#include "game/sim/Pather.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "platform/script/StringTable.h"

namespace {

constexpr float kZone = 2000.0f;

// A registered match with one unit of side 1 selected at its start.
class EditorMatch {
 public:
  EditorMatch() {
    m_manager = startBenchMatch();
    m_manager->setCurrentWorld(new WorldState);
    m_data = new PlayerData;
    m_data->name = StringTable::insert("BenchRunner");
    m_data->registerObject();
    auto* encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, kZone, kZone});
    encounter->addTrigger(zone);
    encounter->addUnit(10.0f, 10.0f, 1, m_data, "");
    m_manager->useEncounter(encounter);
    WorldState& world = *m_manager->getCurrentWorld();
    Draws d;
    for (int i = 0; i < 300; ++i) {
      auto* w = new WallBlock(i % 4 == 0);
      const bool horizontal = d.next() < 0.5f;
      const float length = 20.0f + 100.0f * d.next();
      w->setRect({50.0f + d.next() * (kZone - 230.0f), 50.0f + d.next() * (kZone - 230.0f),
                  horizontal ? length : 8.0f, horizontal ? 8.0f : length});
      world.getWalls()->addWall(w);
    }
    world.getWalls()->buildGrid(0, 0, kZone, kZone, world);
    VorskManager::getPather()->buildNodes();
    m_unit = static_cast<Player*>(world.getUnits()[0]);
    editor()->selectUnit(m_unit, true);
    // Goals the unit's start cannot see straight.
    while (m_goals.size() < 2 * 32) {
      const float x = 20.0f + d.next() * (kZone - 40.0f);
      const float y = 20.0f + d.next() * (kZone - 40.0f);
      if (!PlanEditor::isPointPlaceableInGameZone(x, y) ||
          world.isSegmentClear(10.0f, 10.0f, x, y, false))
        continue;
      m_goals.insert(m_goals.end(), {x, y});
    }
  }
  ~EditorMatch() {
    m_manager->deleteObject();
    m_data->deleteObject();
    Sim::shutdown();
  }
  PlanEditor* editor() const { return m_manager->getOwnPlanEditor(); }
  Plan& plan() const { return *m_unit->getFirstPlan(); }
  // The plan back to its start waypoint without orders, selected there.
  void resetPlan() const {
    while (plan().edges.Count() > 1) plan().deleteLastStep();
    plan().edges[0]->deleteAllStacks();
    PlanEdge* start = plan().edges[0];
    editor()->selectWaypoint(&start->getStartWaypoint(), &plan(), start);
  }
  const std::vector<float>& goals() const { return m_goals; }

 private:
  VorskManager* m_manager = nullptr;
  PlayerData* m_data = nullptr;
  Player* m_unit = nullptr;
  std::vector<float> m_goals;
};

void editorRoute(benchmark::State& state) {
  EditorMatch match;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(match.editor()->addRouteTo(match.goals()[i], match.goals()[i + 1]));
    match.resetPlan();
    i = (i + 2) % match.goals().size();
  }
}

void patherRoute(benchmark::State& state) {
  EditorMatch match;
  Pather* pather = VorskManager::getPather();
  std::vector<Vec2> route;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pather->findRoute(10.0f, 10.0f, match.goals()[i], match.goals()[i + 1], route));
    i = (i + 2) % match.goals().size();
  }
}

constexpr std::int64_t kOrdersPerBatch = 1024;

void adderPlaces(benchmark::State& state) {
  EditorMatch match;
  std::int64_t placed = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Con::executef("addDuckOrder"));
    if (++placed % kOrdersPerBatch == 0) {
      state.PauseTiming();
      match.resetPlan();
      state.ResumeTiming();
    }
  }
}

void adderRefused(benchmark::State& state) {
  EditorMatch match;
  // A cannot-select order made this turn: the edit gate refuses every edit.
  match.plan().edges[0]->stacks.PushBack(new OrderStack);
  match.plan().edges[0]->stacks.Back()->push(new CannotSelectOrder(1));
  for (auto _ : state) benchmark::DoNotOptimize(Con::executef("addDuckOrder"));
}

}  // namespace

BENCHMARK(editorRoute)->Name("addRouteTo_300/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(patherRoute)->Name("addRouteTo_300/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(adderPlaces)->Name("adderPlacesVsRefused/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(adderRefused)->Name("adderPlacesVsRefused/base")->Unit(benchmark::kMicrosecond);
