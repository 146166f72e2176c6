// deps: vorsk_engine_ui vorsk_engine_graphics vorsk_engine_components vorsk_engine_files
// UI batches per frame: five movies of 400 quads each (in runs of 50 of
// vertex-colour and solid fills) prepared in the mesh cache, transformed into
// batches by the UI renderer, uploaded and replayed on the recording null
// device, reported as us per frame beside the goal of 400 us with the
// draws merged per batch; the baseline writes the same 28-byte vertices and
// 16-bit indices into plain arrays. Goal: at most 3 times the baseline.
// Glyph-cache fill: 2,000 distinct DejaVu Sans glyphs at 10 to 40 px
// rendered, placed into the glyph cache frame by frame within its budget,
// their rows copied into the updatable A8 texture and the texture's copy
// refreshed at each frame's end; the baseline only renders them with
// FreeType into a scratch bitmap. Goal: at most 1.25 times the baseline.
// End-of-frame copy: a dirty 2048 x 2048 glyph texture's copy refreshed,
// against a memcpy of the level. Goal: at most 1.1 times the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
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
#include "engine/ui/QVLGFxTexture.h"
#include "platform/gfx/NullDevice.h"
#include "platform/uikit/FontFace.h"
#include "platform/uikit/GlyphCache.h"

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

constexpr int kGlyphs = 2000;
constexpr unsigned kGlyphTexture = 2048;

// DejaVu Sans from the pack.
std::shared_ptr<uikit::FontFace> dejaVu(uikit::FontEngine& fonts) {
  std::ifstream file(VORSK_BINARY_DIR "/packdata/QVLInterfaces/gfxFontLib/DejaVuSans.ttf",
                     std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  return bytes.empty() ? nullptr : fonts.OpenFace(std::move(bytes), 1);
}

// The i-th glyph of the fill and its size: every pair differs.
std::uint32_t glyphOf(int i) { return 36u + static_cast<std::uint32_t>(i); }
unsigned sizeOf(int i) { return 10u + static_cast<unsigned>(i % 31); }

void GlyphFillOurs(benchmark::State& state) {
  static Engine engine;
  uikit::FontEngine fonts;
  const std::shared_ptr<uikit::FontFace> face = dejaVu(fonts);
  if (!face) {
    state.SkipWithError("no DejaVu Sans in the pack");
    return;
  }
  QVLGFx_Texture_Manager_c textures;
  const std::shared_ptr<uikit::Texture> texture = textures.CreateTexture(
      uikit::TextureFormat::kA8, kGlyphTexture, kGlyphTexture, uikit::kTextureUpdatable);
  uikit::GlyphCache cache;
  std::uint32_t round = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    // Each round's glyphs are new to the cache: the face number changes.
    ++round;
    int next = 0;
    uikit::GlyphBitmap bitmap;
    bool rendered = false;
    while (next < kGlyphs) {
      cache.BeginFrame();
      textures.BeginFrame();
      for (; next < kGlyphs; ++next) {
        if (!rendered && !face->Render(glyphOf(next), sizeOf(next), 0, bitmap)) continue;
        rendered = true;
        const uikit::GlyphCache::Key key{round, glyphOf(next), static_cast<std::uint16_t>(sizeOf(next)), 0};
        if (bitmap.width > 0 && bitmap.height > 0 && !cache.Place(key, bitmap)) break;
        rendered = false;
      }
      unsigned first = 0, end = 0;
      if (texture && cache.TakeDirtyRows(first, end)) {
        texture->Update(0, first, kGlyphTexture, end - first,
                        cache.Pixels().data() + static_cast<std::size_t>(first) * kGlyphTexture,
                        kGlyphTexture);
      }
      textures.EndFrame();
      ++frames;
    }
  }
  state.counters["frames_per_fill"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["goal_ratio"] = 1.25;
}

void GlyphFillBase(benchmark::State& state) {
  uikit::FontEngine fonts;
  const std::shared_ptr<uikit::FontFace> face = dejaVu(fonts);
  if (!face) {
    state.SkipWithError("no DejaVu Sans in the pack");
    return;
  }
  uikit::GlyphBitmap bitmap;
  for (auto _ : state) {
    for (int i = 0; i < kGlyphs; ++i) face->Render(glyphOf(i), sizeOf(i), 0, bitmap);
    benchmark::DoNotOptimize(bitmap.pixels.data());
  }
}

void GlyphCopyOurs(benchmark::State& state) {
  static Engine engine;
  QVLGFx_Texture_Manager_c textures;
  const std::shared_ptr<uikit::Texture> texture = textures.CreateTexture(
      uikit::TextureFormat::kA8, kGlyphTexture, kGlyphTexture, uikit::kTextureUpdatable);
  const std::uint8_t row[kGlyphTexture] = {};
  for (auto _ : state) {
    // One written row makes the texture dirty; its end of frame copies it.
    texture->Update(0, 0, kGlyphTexture, 1, row, kGlyphTexture);
    textures.EndFrame();
  }
  state.counters["goal_ratio"] = 1.1;
}

void GlyphCopyBase(benchmark::State& state) {
  std::vector<std::uint8_t> from(kGlyphTexture * kGlyphTexture, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BatchesOurs)->Name("ui_batches/ours");
BENCHMARK(BatchesBase)->Name("ui_batches/base");
BENCHMARK(GlyphFillOurs)->Name("ui_glyph_fill/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(GlyphFillBase)->Name("ui_glyph_fill/base")->Unit(benchmark::kMillisecond);
BENCHMARK(GlyphCopyOurs)->Name("ui_glyph_copy/ours");
BENCHMARK(GlyphCopyBase)->Name("ui_glyph_copy/base");
