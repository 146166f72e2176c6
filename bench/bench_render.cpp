// deps: vorsk_engine_graphics vorsk_engine_core
// Recording render commands against writing the same words with a plain
// loop, the cost of a filtered (redundant) bind, and the replay of a
// recorded frame onto the null device. An item is the commands one draw of
// a mesh records: program, declaration, stream, index buffer and texture
// binds (filtered) and an indexed draw, over 50 programs and textures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/D3DVertexDeclaration.h"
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
      textures.push_back(new D3DTexture_c(200 + i));
      textures.back()->AddRef();
      buffers.push_back(new D3DVertexBuffer_c());
      buffers.back()->AddRef();
      buffers.back()->Create(24, 32, false);
    }
  }
  // Items are sorted by material, as the render scene draws them.
  void Record(RenderInterface_c& recorder, int items) const {
    recorder.BeginScene(true);
    for (int i = 0; i < items; ++i) {
      const int material = i * kMaterials / items;
      recorder.BindShaderProgram(programs[material]);
      recorder.BindVertexDeclaration(declaration);
      recorder.BindTexture(0, textures[material]);
      recorder.BindVertexBuffer(0, buffers[i % kMaterials], 0);
      recorder.BindIndexBuffer(indices);
      recorder.DrawIndexedPrimitives(kPrimTypeTriangleList, 0, 24, 0, 36);
    }
    recorder.EndScene(true);
  }

  ConfigSystem_c* config;
  D3DGraphicsSystem_c* graphics;
  D3DVertexDeclaration_c* declaration;
  D3DIndexBuffer_c* indices;
  std::vector<D3DShaderProgram_c*> programs;
  std::vector<D3DTexture_c*> textures;
  std::vector<D3DVertexBuffer_c*> buffers;
};

const Scene& scene() {
  static const Scene* s = new Scene();
  return *s;
}

void RecordOurs(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  RenderInterface_c recorder;
  recorder.InitRecording();
  std::int32_t words = 0;
  for (auto _ : state) {
    scene().Record(recorder, items);
    words = recorder.GetCommandList()->GetWritePosition();
    recorder.ResetCommands();
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["words_per_item"] = static_cast<double>(words) / items;
}

// The same number of words written into a preallocated buffer.
void RecordBase(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  RenderInterface_c recorder;
  recorder.InitRecording();
  scene().Record(recorder, items);
  const std::int32_t words = recorder.GetCommandList()->GetWritePosition();
  recorder.ResetCommands();
  std::vector<std::int32_t> buffer(static_cast<std::size_t>(words));
  for (auto _ : state) {
    std::int32_t* out = buffer.data();
    for (std::int32_t i = 0; i < words; ++i) out[i] = i;
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void RedundantBind(benchmark::State& state) {
  RenderInterface_c recorder;
  recorder.InitRecording();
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
  const int items = static_cast<int>(state.range(0));
  D3DGraphicsSystem_c* graphics = scene().graphics;
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  scene().Record(recorder, items);
  RenderCommandList_c& list = *recorder.GetCommandList();
  ReplayStats_s stats;
  for (auto _ : state) {
    list.SetReadPosition(0);
    replayCommandList(list, *graphics, stats);
  }
  recorder.ResetCommands();
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace

BENCHMARK(RecordOurs)->Name("record_2000/ours")->Arg(2000);
BENCHMARK(RecordBase)->Name("record_2000/base")->Arg(2000);
BENCHMARK(RecordOurs)->Name("record_10000/ours")->Arg(10000);
BENCHMARK(RecordBase)->Name("record_10000/base")->Arg(10000);
BENCHMARK(RedundantBind)->Name("redundant_bind");
BENCHMARK(Replay)->Name("replay")->Arg(2000)->Arg(10000);
