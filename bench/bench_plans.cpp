// deps: vorsk_game_orders
// Plan records: save and load of a plan of 100 edges holding 300 orders,
// against memcpy of the same bytes, and copying the plan edge by edge with
// clone against a save and load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "engine/core/config/RttiManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/WaypointEdge.h"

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

BENCHMARK(SaveLoadOurs)->Name("plan_save_load/ours");
BENCHMARK(SaveLoadBase)->Name("plan_save_load/base");
BENCHMARK(CopyByCloneOurs)->Name("plan_copy_clone_vs_record/ours");
BENCHMARK(CopyByCloneBase)->Name("plan_copy_clone_vs_record/base");

}  // namespace
