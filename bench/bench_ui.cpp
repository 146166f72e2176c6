// deps: vorsk_engine_ui vorsk_engine_graphics vorsk_engine_components vorsk_engine_files
// UI batches per frame: five movies of 400 quads each (in runs of 50 of
// vertex-colour and solid fills) prepared in the mesh cache, transformed into
// batches by the UI renderer, uploaded and replayed on the recording null
// device, reported as us per frame beside the goal of 400 us with the
// draws merged per batch; the baseline writes the same 28-byte vertices and
// 16-bit indices into plain arrays. Goal: at most 3 times the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/ui/MovieRenderRecord.h"
#include "engine/ui/QVLGFxHAL.h"
#include "platform/gfx/NullDevice.h"

namespace {

using namespace qvl;

constexpr int kMovies = 5;
constexpr int kQuadsPerMovie = 400;
constexpr int kRun = 50;

uikit::Primitive quad(float x, float y) {
  uikit::Primitive p;
  for (int i = 0; i < 4; ++i) {
    p.AppendVertex({x + static_cast<float>(i & 1) * 8, y + static_cast<float>(i >> 1) * 8,
                    0xFF336699u, 0, 0});
  }
  p.indices = {0, 1, 3, 0, 3, 2};
  return p;
}

struct Engine {
  Engine() {
    MountManager_c::Create()->Mount("/", &data, true);
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    components = ComponentSystem_c::Create();
    gfx::NullDevice* device = gfx::NullDevice::Create(false);
    device->SetBackBufferSize(1280, 720);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    hal = QVLGFx_HAL_c::Create(std::make_shared<QVLGFx_Texture_Manager_c>());
  }
  Win7FileSystem_c data{VORSK_SOURCE_DIR "/data"};
  ConfigSystem_c* config;
  ResourceSystem_c* resources;
  ComponentSystem_c* components;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  std::unique_ptr<QVLGFx_HAL_c> hal;
};

void BatchesOurs(benchmark::State& state) {
  static Engine engine;
  QVLGFx_HAL_c& hal = *engine.hal;
  std::vector<uikit::Primitive> quads;
  for (int i = 0; i < kQuadsPerMovie; ++i) {
    quads.push_back(quad(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 20));
  }
  MovieRenderRecord records[kMovies];
  std::size_t batches = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    hal.ResetBatches();
    hal.BeginFrame();
    for (MovieRenderRecord& record : records) {
      record.recordedBatches.clear();
      hal.BeginMovieRender(record);
      hal.BeginDisplay(uikit::Viewport{});
      hal.UpdateViewMatrix({0, 0, 960, 544}, {0, 0}, false);
      for (int i = 0; i < kQuadsPerMovie; ++i) {
        uikit::MeshInstance instance;
        instance.mesh = &quads[static_cast<std::size_t>(i)];
        instance.cacheItem = hal.GetMeshCache()->PreparePrimitive(quads[static_cast<std::size_t>(i)]);
        uikit::Fill fill;
        fill.type = (i / kRun) % 2 ? uikit::kFillSolid : uikit::kFillVertexColour;
        hal.DrawMeshes(fill, &instance, 1);
      }
      hal.EndDisplay();
      hal.EndMovieRender();
      hal.DrawRecordedBatches(record);
      batches += record.recordedBatches.size();
    }
    hal.EndFrame();
    GraphicsSystem_c::GetRenderInterface()->ResetCommands();
  }
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  const double frames = static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = elapsed.count() / frames;
  state.counters["goal_us"] = 400.0;
  state.counters["draws_per_batch"] =
      static_cast<double>(kMovies * kQuadsPerMovie) * frames / static_cast<double>(batches);
}

void BatchesBase(benchmark::State& state) {
  std::vector<UIVertex> vertices(kMovies * kQuadsPerMovie * 4);
  std::vector<std::uint16_t> indices(kMovies * kQuadsPerMovie * 6);
  const uikit::Primitive one = quad(0, 0);
  for (auto _ : state) {
    std::size_t v = 0, n = 0;
    for (int q = 0; q < kMovies * kQuadsPerMovie; ++q) {
      const auto base = static_cast<std::uint16_t>(v);
      const float dx = static_cast<float>(q % 40) * 20, dy = static_cast<float>((q / 40) % 10) * 20;
      for (std::uint32_t i = 0; i < 4; ++i) {
        const uikit::ColourUVVertex s = one.VertexAt(i);
        vertices[v++] = UIVertex{(s.x + dx) / 480.0f - 1.0f, 1.0f - (s.y + dy) / 272.0f, 0, 0, 0,
                                 s.colour, 0xFFFFFFFFu};
      }
      for (std::uint16_t index : one.indices) indices[n++] = static_cast<std::uint16_t>(base + index);
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
}

}  // namespace

BENCHMARK(BatchesOurs)->Name("ui_batches/ours");
BENCHMARK(BatchesBase)->Name("ui_batches/base");
