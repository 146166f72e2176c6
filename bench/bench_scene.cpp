// deps: vorsk_engine_graphics vorsk_engine_components vorsk_engine_files vorsk_engine_core
// Culling and sorting 10,000 objects of 3 items each (half of them ahead of
// the camera, a fifth of the items transparent) into the scene's two lists,
// against a plain loop over the same objects that tests their world boxes
// against the same six planes (goal: at most 3 times the loop, and 2 ms,
// shown as us_per_pass).
// Finding the point lights of 5,000 boxes among 100 lights through the
// lights' grid, against testing every light against every box (goal: at
// least 5 times faster, a ratio of at most 0.2). Recording 2,000 items of
// which 30 % are lit by point lights, against the same items unlit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/GameObject.h"
#include "engine/components/Object.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "platform/gfx/NullDevice.h"

namespace {

using namespace qvl;

constexpr int kObjects = 10000;
constexpr int kItemsPerObject = 3;
constexpr int kMaterials = 20;
constexpr int kLights = 100;
constexpr int kLightBoxes = 5000;
constexpr int kRecordedItems = 2000;
constexpr float kArea = 1000.0f;

// A fixed sequence of numbers in [0, 1).
struct Sequence {
  std::uint32_t seed;
  float Next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  }
};

// The engine systems of the whole run, with the scene's objects, the
// camera, the materials and the point lights.
struct World {
  World()
      : config(ConfigSystem_c::Create()),
        resources(ResourceSystem_c::Create()),
        components(ComponentSystem_c::Create()),
        graphics(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false))) {
    GraphicsSystem_c::GetRenderInterface()->SetViewport(0, 1280, 0, 720, 0.0f, 1.0f);
    program = new D3DShaderProgram_c(10, 20);
    program->AddRef();
    for (int i = 0; i < kMaterials; ++i) {
      Material_c* material = resources->CreateMaterial(nullptr);
      for (int pass = 0; pass < 3; ++pass) material->SetShaderProgram(program, pass);
      // One material in five is transparent.
      if (i % 5 == 4) material->SetDiffuseColour(1, 1, 1, 0.5f);
      materials.push_back(material);
    }
    MakeObjects();
    MakeLights();
  }

  // Half of the objects ahead of the camera (which looks along +z from the
  // origin), half behind it.
  void MakeObjects() {
    Sequence random{7};
    RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
    for (int i = 0; i < kObjects; ++i) {
      const float depth = 20.0f + random.Next() * (kArea - 20.0f);
      const Vector3_s position{(random.Next() - 0.5f) * 0.6f * depth,
                               (random.Next() - 0.5f) * 0.6f * depth,
                               i % 2 == 0 ? depth : -depth};
      auto* object = new GameObject_c();
      auto* renderable = static_cast<RenderableComponent_c*>(
          object->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
      object->InitialiseComponents();
      object->GetTransform()->SetPosition(position);
      for (int k = 0; k < kItemsPerObject; ++k) {
        DrawItem_c item;
        item.boundsMin = {-2, -2, -2};
        item.boundsMax = {2, 2, 2};
        item.material = materials[static_cast<std::size_t>((i * kItemsPerObject + k) % kMaterials)];
        item.vertexCount = 24;
        item.indexCount = 36;
        item.primitiveCount = 12;
        renderable->AddDrawItem(item, false, RenderableComponent_c::kLodBits);
      }
      scene->AddObjectAutoId(object);
    }
    ViewComponent_c* view = camera.GetView();
    frustum = view->GetFrustum();
    viewProjection = multiplyAffineByMatrix44(view->GetView(), view->GetProjection());
    // Bring every bound up to date once, so that the passes measure culling.
    scene->ComputeWorldBounds();
  }

  // Lights and boxes spread over the x-y plane, the plane of the lights'
  // grid.
  void MakeLights() {
    Sequence random{11};
    for (int i = 0; i < kLights; ++i) {
      owners.push_back(std::make_unique<Object_c>());
      auto* light = static_cast<PointLight_c*>(
          owners.back()->AddComponent(PointLightingComponentPool_c::Instance().GetTypeId()));
      light->SetPosition({random.Next() * kArea, random.Next() * kArea, 0.0f});
      light->radius = 20.0f;
      lights.push_back(light);
    }
    PointLightingComponentPool_c::Instance().Update(0.0f);
    for (int i = 0; i < kLightBoxes; ++i) {
      const Vector3_s centre{random.Next() * kArea, random.Next() * kArea, 0.0f};
      boxes.emplace_back(Vector3_s{centre.x - 2, centre.y - 2, centre.z - 2},
                         Vector3_s{centre.x + 2, centre.y + 2, centre.z + 2});
    }
  }

  // Items at the lights, three in ten of them lit when lit is asked for.
  std::vector<DrawItem_c> RecordedItems(bool lit) const {
    std::vector<DrawItem_c> items(kRecordedItems);
    for (int i = 0; i < kRecordedItems; ++i) {
      DrawItem_c& item = items[static_cast<std::size_t>(i)];
      const Vector3_s& at = lights[static_cast<std::size_t>(i % kLights)]->position;
      item.boundsMin = {at.x - 2, at.y - 2, at.z - 2};
      item.boundsMax = {at.x + 2, at.y + 2, at.z + 2};
      item.material = materials[static_cast<std::size_t>(i * kMaterials / kRecordedItems)];
      item.vertexCount = 24;
      item.indexCount = 36;
      item.primitiveCount = 12;
      if (lit && i % 10 < 3) item.flags |= DrawItem_c::kFlagPointLit;
    }
    return items;
  }

  ConfigSystem_c* config;
  ResourceSystem_c* resources;
  ComponentSystem_c* components;
  D3DGraphicsSystem_c* graphics;
  D3DShaderProgram_c* program;
  std::vector<Material_c*> materials;
  Camera_c camera;
  Frustum_c frustum;
  Matrix44_s viewProjection;
  std::vector<std::unique_ptr<Object_c>> owners;
  std::vector<PointLight_c*> lights;
  std::vector<Aabb_c> boxes;
};

World& world() {
  static World* w = new World();
  return *w;
}

void CullOurs(benchmark::State& state) {
  World& w = world();
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  for (auto _ : state) {
    scene->Cull(w.frustum, w.viewProjection, DrawItem_c::kFlagEnabled | DrawItem_c::kFlagMain);
    benchmark::DoNotOptimize(scene->GetVisibleList(0).Count());
  }
  state.counters["visible"] =
      static_cast<double>(scene->GetVisibleList(0).Count() + scene->GetVisibleList(1).Count());
  state.counters["us_per_pass"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["goal_us"] = 2000;
}

// The renderables' world boxes against the same six planes, keeping the
// items of the boxes that pass.
void CullBase(benchmark::State& state) {
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  const Frustum_c& frustum = world().frustum;
  const Vector_c<GameObject_c*>& objects = scene->GetObjects();
  std::vector<DrawItem_c*> visible;
  visible.reserve(static_cast<std::size_t>(kObjects * kItemsPerObject));
  for (auto _ : state) {
    visible.clear();
    for (GameObject_c* object : objects) {
      RenderableComponent_c* renderable = object->GetRenderable();
      const Aabb_c& box = renderable->GetWorldBounds();
      bool inside = true;
      for (int p = 0; p < Frustum_c::PLANE_COUNT && inside; ++p) {
        const Vector4_s& plane = frustum.GetPlane(p);
        const float x = plane.x >= 0.0f ? box.m_max.x : box.m_min.x;
        const float y = plane.y >= 0.0f ? box.m_max.y : box.m_min.y;
        const float z = plane.z >= 0.0f ? box.m_max.z : box.m_min.z;
        inside = plane.x * x + plane.y * y + plane.z * z + plane.w >= 0.0f;
      }
      if (!inside) continue;
      for (DrawItem_c& item : renderable->GetDrawItems()) visible.push_back(&item);
    }
    benchmark::DoNotOptimize(visible.data());
  }
  state.counters["visible"] = static_cast<double>(visible.size());
}

void LightsOurs(benchmark::State& state) {
  World& w = world();
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  std::vector<const PointLight_c*> found;
  std::size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const Aabb_c& box : w.boxes) {
      found.clear();
      lighting->FindPointLights(box, found);
      total += found.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["found"] = static_cast<double>(total);
}

// Every light's box against every box.
void LightsBase(benchmark::State& state) {
  World& w = world();
  std::vector<const PointLight_c*> found;
  std::size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const Aabb_c& box : w.boxes) {
      found.clear();
      for (const PointLight_c* light : w.lights) {
        const Aabb_c reach({light->position.x - light->radius, light->position.y - light->radius,
                            light->position.z - light->radius},
                           {light->position.x + light->radius, light->position.y + light->radius,
                            light->position.z + light->radius});
        if (reach.Intersects(box)) found.push_back(light);
      }
      total += found.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["found"] = static_cast<double>(total);
}

void Record(benchmark::State& state, bool lit) {
  std::vector<DrawItem_c> items = world().RecordedItems(lit);
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  for (auto _ : state) {
    recorder.BeginScene(true);
    recorder.ClearDrawCaches();
    for (DrawItem_c& item : items) recorder.Draw(item);
    recorder.EndScene(true);
    recorder.ResetCommands();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
  state.counters["ns_per_item"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(items.size()) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RecordLit(benchmark::State& state) {
  Record(state, true);
}

void RecordUnlit(benchmark::State& state) {
  Record(state, false);
}

}  // namespace

BENCHMARK(CullOurs)->Name("cull_10000x3/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(CullBase)->Name("cull_10000x3/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(LightsOurs)->Name("point_lights_100x5000/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(LightsBase)->Name("point_lights_100x5000/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordLit)->Name("record_2000_lit30/ours");
BENCHMARK(RecordUnlit)->Name("record_2000_lit30/base");
