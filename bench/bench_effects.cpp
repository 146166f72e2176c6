// deps: vorsk_game_presentation_walls vorsk_game_presentation_effects vorsk_game_presentation_overlays vorsk_game_presentation_scene vorsk_game_sim vorsk_engine_graphics vorsk_engine_core
// The effects' geometry and memory: 50 generated meshes of 200 quads each
// rebuilt every frame, flush included, against copying the same vertex and
// index bytes with memcpy (goal: at most 3 times); 100,000 mixed effect
// memory requests and frees with the per-frame merge, against malloc and
// free of the same sizes (goal: at most 1.5 times), with the largest free
// run left as a fraction of the free memory; and slicing a wall of about
// 5,000 triangles with its cap, in milliseconds. The game's effects: 20 live
// cut-debris effects with their puffs drawn again from their seeds each
// frame, beside the goal of 1,000 us, and the screen layout of 30 world-space
// icons in crowded groups, beside the goal of 50 us (the "goal_us" counters).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/math/Random.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DVertexDeclaration.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/MeshSlicer.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/SectionCapBuilder.h"
#include "engine/graphics/VfxBlockAllocator.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WallSmoulder.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/overlays/WorldSpaceIconLayout.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/walls/CutDebrisEffect.h"
#include "game/sim/MatchClock.h"
#include "platform/gfx/NullDevice.h"

namespace {

using namespace qvl;

constexpr int kMeshes = 50;
constexpr int kQuads = 200;
constexpr int kOperations = 100000;

// A camera-facing quad's vertex: position, texture coordinates, colour.
struct QuadVertex {
  float position[3];
  float uv[2];
  std::uint32_t colour;
};

struct Graphics {
  Graphics()
      : config(ConfigSystem_c::Create()),
        graphics(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false))) {
    const VertexElementRecord_s elements[] = {{kUsagePosition, 0, kElementFloat, 3},
                                              {kUsageTexCoord, 0, kElementFloat, 2},
                                              {kUsageColour, 0, kElementColour, 4}};
    declaration = GraphicsSystem_c::GetResourceInterface()->GetVertexDeclaration(3, elements);
    builder = std::make_unique<GeneratedSegmentBuilder_c>();
    quads.resize(static_cast<std::size_t>(kQuads) * 4);
    for (std::size_t i = 0; i < quads.size(); ++i) {
      const float x = static_cast<float>(i / 4), corner = static_cast<float>(i % 4);
      quads[i] = {{x, corner, 1.0f}, {corner * 0.25f, 1.0f - corner * 0.25f}, 0xFF808080u};
    }
  }
  ConfigSystem_c* config;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  VertexDeclaration_c* declaration = nullptr;
  std::unique_ptr<GeneratedSegmentBuilder_c> builder;
  std::vector<QuadVertex> quads;
};

Graphics& graphics() {
  static Graphics g;
  return g;
}

void GeneratedOurs(benchmark::State& state) {
  Graphics& g = graphics();
  std::vector<GeneratedMesh_c> meshes(kMeshes);
  const std::size_t bytes = g.quads.size() * sizeof(QuadVertex);
  for (auto _ : state) {
    for (GeneratedMesh_c& mesh : meshes) {
      mesh.Begin(true);
      mesh.SetVertexDeclaration(g.declaration, false);
      void* room = mesh.Allocate(kQuads * 4, kQuads * 6);
      if (!room) {
        state.SkipWithError("no room for the quads");
        return;
      }
      std::memcpy(room, g.quads.data(), bytes);
      mesh.AddQuads(0, kQuads, false);
      mesh.End();
    }
    g.builder->Flush();
    g.builder->EndFrame();
    benchmark::DoNotOptimize(meshes.back().GetDrawItems().Data());
  }
  for (GeneratedMesh_c& mesh : meshes) mesh.Unload();
}

// The same vertex and index bytes copied into buffers of their own.
void GeneratedBase(benchmark::State& state) {
  Graphics& g = graphics();
  const std::size_t vertexBytes = g.quads.size() * sizeof(QuadVertex);
  // The pools' indices are 32-bit.
  std::vector<std::uint32_t> quadIndices(static_cast<std::size_t>(kQuads) * 6);
  for (int q = 0; q < kQuads; ++q) {
    const std::uint32_t v = static_cast<std::uint32_t>(q * 4);
    const std::uint32_t six[6] = {v + 2, v + 1, v, v, v + 3, v + 2};
    std::memcpy(&quadIndices[static_cast<std::size_t>(q) * 6], six, sizeof six);
  }
  const std::size_t indexBytes = quadIndices.size() * sizeof(std::uint32_t);
  std::vector<std::uint8_t> vertexPool(vertexBytes * kMeshes), indexPool(indexBytes * kMeshes);
  for (auto _ : state) {
    for (int m = 0; m < kMeshes; ++m) {
      std::memcpy(vertexPool.data() + vertexBytes * m, g.quads.data(), vertexBytes);
      std::memcpy(indexPool.data() + indexBytes * m, quadIndices.data(), indexBytes);
    }
    benchmark::DoNotOptimize(vertexPool.data());
    benchmark::DoNotOptimize(indexPool.data());
  }
}

// One run of mixed requests: sizes from 16 bytes to 4 KB, mostly small,
// about 2,000 live at a time, every 100 steps a frame.
struct Step {
  bool allocate;
  std::uint32_t bytes;
  std::uint32_t victim;
};

const std::vector<Step>& steps() {
  static const std::vector<Step> list = [] {
    std::vector<Step> out;
    Random_c random(7, 11);
    std::uint32_t live = 0;
    for (int i = 0; i < kOperations; ++i) {
      const bool allocate = live < 200 || (live < 4000 && random.Next() % 2 == 0);
      Step step{allocate, 0, 0};
      if (allocate) {
        const std::uint32_t roll = random.Next() % 16;
        step.bytes = roll < 10 ? 16 + random.Next() % 240 : roll < 15 ? 256 + random.Next() % 768
                                                                       : 1024 + random.Next() % 3072;
        ++live;
      } else {
        step.victim = random.Next() % live;
        --live;
      }
      out.push_back(step);
    }
    return out;
  }();
  return list;
}

void AllocatorOurs(benchmark::State& state) {
  std::vector<std::uint8_t> region(0x7FFF80);
  VfxBlockAllocator allocator(region.data(), static_cast<std::uint32_t>(region.size()),
                              VisualEffects_c::kBlockShift);
  std::vector<void*> live;
  live.reserve(kOperations);
  double largest = 0.0;
  for (auto _ : state) {
    int index = 0;
    for (const Step& step : steps()) {
      if (step.allocate) {
        live.push_back(allocator.Allocate(step.bytes));
      } else {
        allocator.Free(live[step.victim]);
        live[step.victim] = live.back();
        live.pop_back();
      }
      if (++index % 100 == 0) allocator.Update();
    }
    state.PauseTiming();
    const int free = allocator.GetFreeBlocks();
    largest = free > 0 ? static_cast<double>(allocator.LargestFreeRun()) / free : 0.0;
    for (void* pointer : live) allocator.Free(pointer);
    live.clear();
    state.ResumeTiming();
  }
  // After the run, before its frees: the longest free run over all free
  // blocks.
  state.counters["largest_free_run"] = largest;
}

void AllocatorBase(benchmark::State& state) {
  std::vector<void*> live;
  live.reserve(kOperations);
  for (auto _ : state) {
    for (const Step& step : steps()) {
      if (step.allocate) {
        live.push_back(std::malloc(step.bytes));
      } else {
        std::free(live[step.victim]);
        live[step.victim] = live.back();
        live.pop_back();
      }
    }
    state.PauseTiming();
    for (void* pointer : live) std::free(pointer);
    live.clear();
    state.ResumeTiming();
  }
}

// A wall box 4 x 2 x 0.2 whose front and back are grids of 50 x 25 quads
// and whose four sides are one quad each: 5,008 triangles, wound clockwise
// seen from outside as the device's front faces are, cut across by the
// plane x = 1.3.
struct Wall {
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
  };
  Wall() {
    declaration = new D3DVertexDeclaration_c();
    declaration->AddRef();
    declaration->AddElement(0, kUsagePosition, kElementFloat, 3);
    declaration->AddElement(0, kUsageNormal, kElementFloat, 3);
    declaration->AddElement(0, kUsageTexCoord, kElementFloat, 2);
    declaration->Commit();
    // Each face: its corner, two edge vectors, the normal and its grid.
    struct Face {
      float origin[3], u[3], v[3], normal[3];
      int columns, rows;
    } const faces[] = {
        {{0, 0, 0}, {0, 2, 0}, {4, 0, 0}, {0, 0, -1}, 25, 50},
        {{0, 0, 0.2f}, {4, 0, 0}, {0, 2, 0}, {0, 0, 1}, 50, 25},
        {{0, 0, 0}, {4, 0, 0}, {0, 0, 0.2f}, {0, -1, 0}, 1, 1},
        {{0, 2, 0}, {0, 0, 0.2f}, {4, 0, 0}, {0, 1, 0}, 1, 1},
        {{0, 0, 0}, {0, 0, 0.2f}, {0, 2, 0}, {-1, 0, 0}, 1, 1},
        {{4, 0, 0}, {0, 2, 0}, {0, 0, 0.2f}, {1, 0, 0}, 1, 1},
    };
    for (const Face& f : faces) {
      const auto first = static_cast<std::uint16_t>(vertices.size());
      for (int r = 0; r <= f.rows; ++r) {
        for (int c = 0; c <= f.columns; ++c) {
          const float a = static_cast<float>(c) / f.columns, b = static_cast<float>(r) / f.rows;
          Vertex v{};
          for (int k = 0; k < 3; ++k) {
            v.position[k] = f.origin[k] + f.u[k] * a + f.v[k] * b;
            v.normal[k] = f.normal[k];
          }
          v.uv[0] = a;
          v.uv[1] = b;
          vertices.push_back(v);
        }
      }
      for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
          const auto at = static_cast<std::uint16_t>(first + r * (f.columns + 1) + c);
          const auto right = static_cast<std::uint16_t>(at + 1);
          const auto up = static_cast<std::uint16_t>(at + f.columns + 1);
          const auto both = static_cast<std::uint16_t>(up + 1);
          indices.insert(indices.end(), {at, right, both, at, both, up});
        }
      }
    }
    SliceItem_s item;
    item.indexCount = static_cast<std::int32_t>(indices.size());
    item.vertexCount = static_cast<std::int32_t>(vertices.size());
    source.items.push_back(item);
    source.declaration = declaration;
    source.vertices = reinterpret_cast<const std::uint8_t*>(vertices.data());
    source.vertexCount = static_cast<std::int32_t>(vertices.size());
    source.indices = indices.data();
    source.indexCount = static_cast<std::int32_t>(indices.size());
  }
  D3DVertexDeclaration_c* declaration;
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  SliceSource_s source;
};

void SliceWall(benchmark::State& state) {
  graphics();
  static const Wall wall;
  const SlicePlane_s plane{1.0f, 0.0f, 0.0f, -1.3f};
  std::size_t capTriangles = 0;
  for (auto _ : state) {
    SectionCapBuilder_c cap;
    cap.Init(plane, 0.001f);
    MeshSlicer_c slicer;
    SliceResult_s result;
    const char* reason = nullptr;
    if (!slicer.Slice(wall.source, plane, &cap, result, reason)) {
      state.SkipWithError(reason);
      return;
    }
    Vector_c<std::uint16_t> triangles;
    cap.BuildCapTriangles(triangles);
    std::vector<CapVertex_s> capVertices;
    capVertices.reserve(static_cast<std::size_t>(cap.Points().Count()));
    for (std::int32_t p = 0; p < cap.Points().Count(); ++p) capVertices.push_back(cap.CapVertex(p, 1.0f));
    capTriangles = static_cast<std::size_t>(triangles.Count()) / 3;
    benchmark::DoNotOptimize(capVertices.data());
    benchmark::DoNotOptimize(result.indices.data());
  }
  state.counters["triangles"] = static_cast<double>(wall.indices.size() / 3);
  state.counters["cap_triangles"] = static_cast<double>(capTriangles);
}

}  // namespace

// Twenty wall cuts smouldering at once, each with its debris effect.
struct LiveDebris {
  LiveDebris() {
    graphics();
    effects = CreateVisualEffects(nullptr);
    setEffectClock(&clock);
    for (int i = 0; i < kLiveEffects; ++i) {
      owners[i] = std::make_unique<WallSmoulder>();
      std::vector<WallSmoulder::Point> outline;
      for (int corner = 0; corner < 4; ++corner) {
        const float point[4] = {100.0f * i + 40.0f * (corner & 1), 80.0f * (corner >> 1), 50.0f,
                                0.0f};
        WallSmoulder::Point word;
        std::memcpy(word.words, point, sizeof point);
        outline.push_back(word);
      }
      owners[i]->setPoints(1000.0f + 97.0f * i, outline);
      debris[i] = new CutDebrisEffect_c(*owners[i]);
      effects->StartInstance(handles[i], debris[i], 0);
    }
  }
  static constexpr int kLiveEffects = 20;
  VisualEffects_c* effects;
  MatchClock clock;
  std::unique_ptr<WallSmoulder> owners[kLiveEffects];
  CutDebrisEffect_c* debris[kLiveEffects];
  VfxHandle_c handles[kLiveEffects];
};

void LiveEffects(benchmark::State& state) {
  static LiveDebris live;
  float now = 3500.0f;
  for (auto _ : state) {
    // The frames of the first 8 seconds after the cuts, over and over.
    now = now > 9000.0f ? 3500.0f : now + 16.0f;
    live.clock.playbackTime = now;
    for (CutDebrisEffect_c* effect : live.debris) effect->Update(0.016f);
    live.effects->GetSegmentBuilder()->Flush();
    live.effects->GetSegmentBuilder()->EndFrame();
  }
  state.counters["goal_us"] = 1000;
}

// A screen one pixel per map unit, where a unit covers two pixels.
class FlatScreen : public IconLayoutScreen {
 public:
  Point2_s WorldToScreen(const Vector3_s& point) const override { return {point.x, point.z}; }
  float ScreenSizeOfRadius(const Vector3_s& /*point*/, float radius) const override {
    return radius * 2.0f;
  }
};

void IconLayout(benchmark::State& state) {
  // Ten squads of three, the squads in three crowded rows.
  constexpr int kIcons = 30;
  std::vector<std::unique_ptr<WorldSpaceUIComponent_c>> icons;
  std::vector<Component_c*> live;
  for (int i = 0; i < kIcons; ++i) {
    icons.push_back(std::make_unique<WorldSpaceUIComponent_c>());
    const float x = 30.0f * static_cast<float>(i % 10) + 6.0f * static_cast<float>(i / 10);
    const float z = 25.0f * static_cast<float>(i % 3) + 4.0f * static_cast<float>(i / 10);
    icons.back()->Place(Vector3_s{x, 0.0f, z}, i / 3, 6.0f, 24.0f);
    live.push_back(icons.back().get());
  }
  const FlatScreen screen;
  for (auto _ : state) {
    WorldSpaceIconLayout::Run(live.data(), kIcons, 1.0f, screen);
    benchmark::DoNotOptimize(icons.back().get());
  }
  state.counters["goal_us"] = 50;
}

BENCHMARK(GeneratedOurs)->Name("generated_meshes/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(GeneratedBase)->Name("generated_meshes/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(AllocatorOurs)->Name("effect_memory/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(AllocatorBase)->Name("effect_memory/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(SliceWall)->Name("slice_wall_with_cap")->Unit(benchmark::kMillisecond);
BENCHMARK(LiveEffects)->Name("live_effects_20")->Unit(benchmark::kMicrosecond);
BENCHMARK(IconLayout)->Name("icon_layout_30")->Unit(benchmark::kMicrosecond);
