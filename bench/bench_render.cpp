// deps: vorsk_engine_graphics vorsk_engine_core
// Recording draw items against writing the same words with a plain loop,
// the cost of a filtered (redundant) bind, and the replay of a recorded
// frame onto the null device. Items are unlit, sorted by material over 50
// materials, each with a vertex buffer of its own mesh out of 50.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/D3DVertexDeclaration.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "platform/gfx/NullDevice.h"

namespace {

using namespace qvl;

constexpr int kMaterials = 50;

// The scene's resources live on the graphics system of the whole run.
struct Scene {
  Scene()
      : config(ConfigSystem_c::Create()),
        graphics(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false))) {
    declaration = new D3DVertexDeclaration_c();
    declaration->AddRef();
    declaration->AddElement(0, kUsagePosition, kElementFloat, 3);
    declaration->AddElement(0, kUsageNormal, kElementFloat, 3);
    declaration->AddElement(0, kUsageTexCoord, kElementFloat, 2);
    declaration->Commit();
    indices = new D3DIndexBuffer_c();
    indices->AddRef();
    indices->Create(36, true, false);
    for (int i = 0; i < kMaterials; ++i) {
      programs.push_back(new D3DShaderProgram_c(10 + i, 100 + i));
      programs.back()->AddRef();
      textures.push_back(new D3DTexture_c());
      textures.back()->AddRef();
      textures.back()->Create(4, 4, 1, kFormatA8R8G8B8, Texture_c::kKind2D, 0);
      buffers.push_back(new D3DVertexBuffer_c());
      buffers.back()->AddRef();
      buffers.back()->Create(24, 32, false);
      materials.push_back(new Material_c());
      materials.back()->AddRef();
      materials.back()->SetShaderProgram(programs.back(), 0);
      materials.back()->SetTexture(0, textures.back());
    }
  }
  std::vector<DrawItem_c> Items(int count) const {
    std::vector<DrawItem_c> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      DrawItem_c& item = items[static_cast<std::size_t>(i)];
      item.declaration = declaration;
      item.vertexBuffer = buffers[static_cast<std::size_t>(i % kMaterials)];
      item.indexBuffer = indices;
      item.material = materials[static_cast<std::size_t>(i * kMaterials / count)];
      item.vertexCount = 24;
      item.indexCount = 36;
    }
    return items;
  }

  ConfigSystem_c* config;
  D3DGraphicsSystem_c* graphics;
  D3DVertexDeclaration_c* declaration;
  D3DIndexBuffer_c* indices;
  std::vector<D3DShaderProgram_c*> programs;
  std::vector<D3DTexture_c*> textures;
  std::vector<D3DVertexBuffer_c*> buffers;
  std::vector<Material_c*> materials;
};

const Scene& scene() {
  static const Scene* s = new Scene();
  return *s;
}

void Record(RenderInterface_c& recorder, std::vector<DrawItem_c>& items) {
  recorder.BeginScene(true);
  recorder.ClearDrawCaches();
  for (DrawItem_c& item : items) recorder.Draw(item);
  recorder.EndScene(true);
}

void RecordOurs(benchmark::State& state) {
  std::vector<DrawItem_c> items = scene().Items(static_cast<int>(state.range(0)));
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  std::int32_t words = 0;
  for (auto _ : state) {
    Record(recorder, items);
    words = recorder.GetCommandList()->GetWritePosition();
    recorder.ResetCommands();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
  state.counters["words_per_item"] = static_cast<double>(words) / static_cast<double>(items.size());
}

// The same number of words written into a preallocated buffer.
void RecordBase(benchmark::State& state) {
  std::vector<DrawItem_c> items = scene().Items(static_cast<int>(state.range(0)));
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  Record(recorder, items);
  const std::int32_t words = recorder.GetCommandList()->GetWritePosition();
  recorder.ResetCommands();
  std::vector<std::int32_t> buffer(static_cast<std::size_t>(words));
  for (auto _ : state) {
    std::int32_t* out = buffer.data();
    for (std::int32_t i = 0; i < words; ++i) out[i] = i;
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}

void RedundantBind(benchmark::State& state) {
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  D3DShaderProgram_c* program = scene().programs[0];
  D3DTexture_c* texture = scene().textures[0];
  recorder.BindShaderProgram(program);
  recorder.BindTexture(0, texture);
  for (auto _ : state) {
    recorder.BindShaderProgram(program);
    recorder.BindTexture(0, texture);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2);
  recorder.ResetCommands();
}

void Replay(benchmark::State& state) {
  std::vector<DrawItem_c> items = scene().Items(static_cast<int>(state.range(0)));
  D3DGraphicsSystem_c* graphics = scene().graphics;
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  Record(recorder, items);
  RenderCommandList_c& list = *recorder.GetCommandList();
  ReplayStats_s stats;
  for (auto _ : state) {
    list.SetReadPosition(0);
    replayCommandList(list, *graphics, stats);
  }
  recorder.ResetCommands();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}

}  // namespace

BENCHMARK(RecordOurs)->Name("record_2000/ours")->Arg(2000);
BENCHMARK(RecordBase)->Name("record_2000/base")->Arg(2000);
BENCHMARK(RecordOurs)->Name("record_10000/ours")->Arg(10000);
BENCHMARK(RecordBase)->Name("record_10000/base")->Arg(10000);
BENCHMARK(RedundantBind)->Name("redundant_bind");
BENCHMARK(Replay)->Name("replay")->Arg(2000)->Arg(10000);
