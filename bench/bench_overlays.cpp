// deps: vorsk_game_presentation_overlays vorsk_game_match_console vorsk_game_match vorsk_game_sim vorsk_engine_graphics vorsk_engine_files vorsk_engine_components vorsk_engine_core vorsk_platform_script
// The plan overlays on the recording null device: the rebuild of one
// selected plan of 30 waypoints over 3,000 units, its segments crossing
// walls (dashed) and ducked along a third of its length, in microseconds
// beside the goal of 100 us, with its line's quad count, against drawing
// the same segments as plain solid lines (goal: at most 3 times). A
// selected plan draws its line again on every update, and the update also
// refreshes its points and draws its markers and sprites: the time is the
// whole update's, so the ratio counts more than the line; and the overlay
// pass of a frame for 20 units with plans of 10 waypoints (the points
// refreshed with the wall test for every segment, the markers and the
// waypoint sprites), beside the goal of 1,000 us (the "goal_us" counters).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/RttiManager.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GeneratedSegmentBuilder.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/overlays/OverlayMaterialStates.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/units/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/presentation/IdleCameras.h"

namespace {

using qvl::Vector3_s;

constexpr float kFrame = 1.0f / 30.0f;

// A match with a current world on the recording null device, the program's
// effect materials and the overlay pools, as the headless view has them.
struct Overlays {
  Overlays() {
    Con::registerGameEncounterEntries();
    Con::registerGameUnitsEntries();
    Con::registerGameMatchEntries();
    Con::registerGameMatchConsoleEntries();
    Sim::init();
    qvl::getRttiManager()->BuildTree();
    manager = new VorskManager;
    manager->registerObject();
    manager->setCurrentWorld(new WorldState);
    systems = std::make_unique<qvl::NullGraphics>();
    qvl::MountManager_c::Create()->Mount("Textures/", &textures, true);
    effects = qvl::CreateVisualEffects(nullptr);
    qvl::ComponentSystem_c* components = systems->components;
    components->RegisterPool("SceneComponent_c", &SceneComponent_c::Pool(), 64, false);
    components->RegisterPool("PlanSceneComponent_c", &PlanSceneComponent_c::Pool(), 32, false);
    view = std::make_unique<GameRenderView_c>();
    auto cameras = std::make_unique<IdleCameras>();
    cameras->state.position = {0.0f, 900.0f, 0.0f};
    view->SetCameras(std::move(cameras));
  }

  WorldState& world() { return *manager->getCurrentWorld(); }

  // A wall across the plan's way, 10 units thick.
  void addWall(float x, float y, float w, float h) {
    auto* wall = new WallBlock;
    wall->setRect({x, y, w, h});
    world().getWalls()->addWall(wall);
  }

  // A unit at the first point of the zigzag with a plan through all its
  // points; a duck order at the waypoints in [duckFrom, duckTo).
  Player* addUnit(std::int32_t id, const std::vector<Vector3_s>& points, int duckFrom, int duckTo) {
    auto* plan = new Plan;
    plan->edges.PushBack(stop(points[0]));
    for (std::size_t i = 1; i < points.size(); ++i) {
      auto* path = new PathEdge;
      path->start.setPosition(points[i - 1].x, points[i - 1].z, Waypoint::kNormal);
      path->end.setPosition(points[i].x, points[i].z, Waypoint::kNormal);
      plan->edges.PushBack(path);
      WaypointEdge* edge = stop(points[i]);
      if (static_cast<int>(i) >= duckFrom && static_cast<int>(i) < duckTo) {
        auto* stack = new OrderStack;
        stack->waitTime = 0.0f;
        stack->push(new DuckOrder);
        edge->stacks.PushBack(stack);
      }
      plan->edges.PushBack(edge);
    }
    auto* unit = new Player(&data, "");
    unit->setId(id);
    unit->setTeam(1);
    unit->setPosition(points[0].x, points[0].z);
    world().addUnit(unit);
    unit->setBasePlan(plan);
    return unit;
  }

  PlanSceneComponent_c* show(Player* unit) {
    auto holder = std::make_unique<qvl::Object_c>();
    holder->AddComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId());
    holder->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId());
    auto* component = static_cast<PlanSceneComponent_c*>(
        holder->AddComponent(PlanSceneComponent_c::Pool().GetTypeId()));
    holder->InitialiseComponents();
    holders.push_back(std::move(holder));
    component->Init(unit, unit->getFirstPlan(), 0);
    return component;
  }

  void flush() {
    effects->GetSegmentBuilder()->Flush();
    effects->GetSegmentBuilder()->EndFrame();
  }

  static WaypointEdge* stop(const Vector3_s& at) {
    auto* edge = new WaypointEdge;
    edge->waypoint.setPosition(at.x, at.z, Waypoint::kNormal);
    return edge;
  }

  VorskManager* manager = nullptr;
  std::unique_ptr<qvl::NullGraphics> systems;
  qvl::Win7FileSystem_c textures{VORSK_SOURCE_DIR "/data/Textures"};
  qvl::VisualEffects_c* effects = nullptr;
  std::unique_ptr<GameRenderView_c> view;
  std::vector<std::unique_ptr<qvl::Object_c>> holders;
  PlayerData data;
};

Overlays& overlays() {
  static Overlays o;
  return o;
}

// A zigzag of count points from (x0, z0), each segment 100 long: 30 points
// cover 3,000 units.
std::vector<Vector3_s> zigzag(int count, float x0, float z0) {
  std::vector<Vector3_s> points;
  for (int i = 0; i < count; ++i)
    points.push_back({x0 + 99.5f * static_cast<float>(i), 0.0f, z0 + (i % 2 == 0 ? 0.0f : 10.0f)});
  return points;
}

// The selected plan: every fourth segment crosses a wall; waypoints 10 to
// 19 are ducked.
struct SelectedPlan {
  SelectedPlan() {
    Overlays& o = overlays();
    points = zigzag(30, 0.0f, 0.0f);
    for (std::size_t i = 2; i < points.size(); i += 4)
      o.addWall(points[i].x - 50.0f, -20.0f, 10.0f, 50.0f);
    Player* unit = o.addUnit(1, points, 10, 20);
    overlay = o.show(unit);
    VorskManager::getPlanEditor()->getCurrent().setUnit(unit);
    // The fade-in is over.
    for (int frame = 0; frame < 25; ++frame) overlay->Update(kFrame);
    o.flush();
  }
  std::vector<Vector3_s> points;
  PlanSceneComponent_c* overlay = nullptr;
};

SelectedPlan& selectedPlan() {
  static SelectedPlan plan;
  return plan;
}

int quadsOf(const qvl::GeneratedMesh_c* mesh) {
  int vertices = 0;
  if (mesh != nullptr)
    for (const qvl::DrawItem_c& item : mesh->GetDrawItems()) vertices += item.vertexCount;
  return vertices / 4;
}

void PlanRebuildOurs(benchmark::State& state) {
  Overlays& o = overlays();
  SelectedPlan& plan = selectedPlan();
  for (auto _ : state) {
    // A selected plan draws its line again every frame.
    plan.overlay->Update(kFrame);
    o.flush();
  }
  state.counters["quads"] = quadsOf(plan.overlay->GetLineMesh());
  state.counters["goal_us"] = 100;
}

// The same segments as one solid strip each in one mesh.
void PlanRebuildBase(benchmark::State& state) {
  Overlays& o = overlays();
  SelectedPlan& plan = selectedPlan();
  qvl::GeneratedMesh_c mesh;
  qvl::Material_c* material = findOverlayMaterial("PlanLine");
  const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const Vector3_s up{0.0f, 1.0f, 0.0f};
  for (auto _ : state) {
    mesh.Begin(true);
    mesh.SetVertexDeclaration(getOverlayVertexDeclaration(), false);
    mesh.SetMaterial(material);
    for (std::size_t i = 1; i < plan.points.size(); ++i)
      drawDashedLine(mesh, plan.points[i - 1], plan.points[i], up, colour, 6.0f, 0.0f, 0.0f, false,
                     0.0f, 0.0f, 1.0f, 1.0f);
    mesh.End();
    o.flush();
  }
  state.counters["quads"] = quadsOf(&mesh);
  mesh.Unload();
}

void OverlayFrame(benchmark::State& state) {
  Overlays& o = overlays();
  static const std::vector<PlanSceneComponent_c*> plans = [&o] {
    std::vector<PlanSceneComponent_c*> shown;
    for (int u = 0; u < 20; ++u) {
      const float z = 200.0f + 60.0f * static_cast<float>(u);
      Player* unit = o.addUnit(100 + u, zigzag(10, 0.0f, z), 3, 6);
      shown.push_back(o.show(unit));
      o.addWall(450.0f, z - 20.0f, 10.0f, 50.0f);
    }
    for (int frame = 0; frame < 25; ++frame)
      for (PlanSceneComponent_c* plan : shown) plan->Update(kFrame);
    o.flush();
    return shown;
  }();
  for (auto _ : state) {
    for (PlanSceneComponent_c* plan : plans) plan->Update(kFrame);
    o.flush();
  }
  state.counters["goal_us"] = 1000;
}

}  // namespace

BENCHMARK(PlanRebuildOurs)->Name("plan_rebuild/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlanRebuildBase)->Name("plan_rebuild/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlayFrame)->Name("overlay_frame")->Unit(benchmark::kMicrosecond);
