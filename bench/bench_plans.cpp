// deps: vorsk_game_sim
// Plan records: save and load of a plan of 100 edges holding 300 orders,
// against memcpy of the same bytes, and copying the plan edge by edge with
// clone against a save and load. Unit snapshots: the state copy of 20 units
// (in microseconds) against building the same 20 units afresh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr int kEdges = 100;

// Waypoint and path edges in turn, three orders on each edge.
std::unique_ptr<Plan> makePlan() {
  qvl::getRttiManager()->BuildTree();
  auto plan = std::make_unique<Plan>();
  for (int e = 0; e < kEdges; ++e) {
    const float x = 10.0f * static_cast<float>(e);
    OrderStack* stack = new OrderStack;
    PlanEdge* edge;
    if (e % 2 == 0) {
      WaypointEdge* stand = new WaypointEdge;
      stand->waypoint.setPosition(x, 2.0f * x, 0);
      stand->timeHere = 500.0f;
      stack->waitTime = 100.0f;
      edge = stand;
    } else {
      PathEdge* path = new PathEdge;
      path->start.setPosition(x - 10.0f, 2.0f * x - 20.0f, 0);
      path->end.setPosition(x + 10.0f, 2.0f * x + 20.0f, 0);
      stack->pathFraction = 0.5f;
      edge = path;
    }
    stack->push(new AimPointOrder(x, 5.0f));
    stack->push(e % 3 == 0 ? static_cast<Order*>(new DuckOrder)
                           : new WaitUntilZoneClearedOrder(StringTable::insert("roomZone"), true));
    stack->push(new TAWOrder(e, true, e % 2 == 0));
    edge->stacks.PushBack(stack);
    plan->edges.PushBack(edge);
  }
  return plan;
}

std::vector<std::uint8_t> save(const Plan& plan) {
  qvl::MemWriteStream_c stream(nullptr, 16384);
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  plan.write(writer);
  std::int32_t available = 0;
  stream.Seek(0, qvl::Stream_c::kSeekStart);
  const std::uint8_t* window = stream.GetReadWindow(available);
  return std::vector<std::uint8_t>(window, window + available);
}

void saveAndLoad(const Plan& plan) {
  const std::vector<std::uint8_t> bytes = save(plan);
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  Plan loaded;
  benchmark::DoNotOptimize(loaded.loadFrom(&stream, 18));
}

void SaveLoadOurs(benchmark::State& state) {
  const auto plan = makePlan();
  const std::size_t size = save(*plan).size();
  for (auto _ : state) saveAndLoad(*plan);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The same bytes copied out and back in with memcpy.
void SaveLoadBase(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = save(*makePlan());
  std::vector<std::uint8_t> copy(bytes.size());
  std::vector<std::uint8_t> back(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
    std::memcpy(back.data(), copy.data(), copy.size());
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void CopyByCloneOurs(benchmark::State& state) {
  const auto plan = makePlan();
  for (auto _ : state) {
    Plan copy;
    plan->copyInto(copy);
    benchmark::DoNotOptimize(copy.edges.Data());
  }
}

void CopyByCloneBase(benchmark::State& state) {
  const auto plan = makePlan();
  for (auto _ : state) saveAndLoad(*plan);
}

constexpr int kUnits = 20;

// Twenty units of a squad, each with the shared plan, target lists and look points.
struct Squad {
  Squad() : plan(makePlan()) {
    for (int i = 0; i < kUnits; ++i) {
      Player* unit = new Player(&data, "Rifleman*90*Kill*x*0*Tag");
      unit->setId(i + 1);
      unit->setTeam(1 + i % 2);
      unit->setPosition(10.0f * static_cast<float>(i), 5.0f);
      plan->addReference();
      unit->setBasePlan(plan.get());
      for (int k = 0; k < 4; ++k) unit->prioritiseUnit(100 + k);
      unit->lookPoints.PushBack(Player::LookPoint{1, 1.0f, 2.0f, 0, 300, 0});
      units.push_back(unit);
    }
  }
  ~Squad() {
    for (Player* unit : units) delete unit;
  }
  PlayerData data;
  std::unique_ptr<Plan> plan;
  std::vector<Player*> units;
};

// Microseconds for the whole squad, beside the time itself.
void reportMicroseconds(benchmark::State& state) {
  state.counters["us_per_squad"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CopyStateOurs(benchmark::State& state) {
  Squad squad;
  std::vector<Player*> copies;
  for (Player* unit : squad.units) copies.push_back(new Player(&squad.data, unit->attributeString));
  for (auto _ : state) {
    for (int i = 0; i < kUnits; ++i) copies[i]->copyStateFrom(*squad.units[i]);
  }
  reportMicroseconds(state);
  for (Player* copy : copies) delete copy;
}

// The other half of a unit's snapshot copy: building it from its datablock
// and attribute string.
void CopyStateBase(benchmark::State& state) {
  Squad squad;
  for (auto _ : state) {
    for (int i = 0; i < kUnits; ++i) {
      Player* fresh = new Player(&squad.data, squad.units[i]->attributeString);
      benchmark::DoNotOptimize(fresh);
      delete fresh;
    }
  }
  reportMicroseconds(state);
}

BENCHMARK(SaveLoadOurs)->Name("plan_save_load/ours");
BENCHMARK(SaveLoadBase)->Name("plan_save_load/base");
BENCHMARK(CopyByCloneOurs)->Name("plan_copy_clone_vs_record/ours");
BENCHMARK(CopyByCloneBase)->Name("plan_copy_clone_vs_record/base");
BENCHMARK(CopyStateOurs)->Name("unit_copy_state_20/ours");
BENCHMARK(CopyStateBase)->Name("unit_copy_state_20/base");

}  // namespace
