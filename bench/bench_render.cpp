// deps: vorsk_engine_graphics vorsk_engine_files vorsk_engine_core
// Recording draw items against writing the same words with a plain loop,
// the cost of a filtered (redundant) bind, and the replay of a recorded
// frame onto the null device. Items are unlit, sorted by material over 50
// materials, each with a vertex buffer of its own mesh out of 50.
// Then the texture readers: a 2048 x 2048 DXT5 DDS loaded against reading
// the same file, a 1024 x 1024 32-bit run-length TGA decoded against copying
// the decoded bytes, and the include expansion of a 2,000-line shader source
// with 20 includes. The files live in the mount manager's memory.
// Last, queueing 2D quads against appending the same vertices to a plain
// vector, and laying out text with the drop shadow, per glyph.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/D3DVertexDeclaration.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/Shader.h"
#include "platform/gfx/NullDevice.h"

namespace {

using namespace qvl;

constexpr int kMaterials = 50;

// The scene's resources live on the graphics system of the whole run.
struct Scene {
  Scene()
      : config(ConfigSystem_c::Create()),
        resources(ResourceSystem_c::Create()),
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
  // Made before the graphics system, which gives it the material maker.
  ResourceSystem_c* resources;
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

// ---- texture and shader files --------------------------------------------

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A fixed sequence of bytes that neither compresses into runs nor repeats.
Bytes Noise(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  for (std::uint8_t& byte : out) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return out;
}

MountManager_c& Mounts() {
  MountManager_c* mounts = MountManager_c::GetInstance();
  return mounts ? *mounts : *MountManager_c::Create();
}

void PutFile(const char* path, const void* data, std::size_t size) {
  std::unique_ptr<Stream_c> stream(Mounts().OpenWrite(path, false, 0));
  if (stream) stream->Write(data, static_cast<std::int32_t>(size));
}

constexpr int kDdsSize = 2048;
const char* const kDdsPath = "memory:bench/dxt5.dds";

// One level of DXT5 blocks (16 bytes per 4 x 4 pixels).
void WriteDds() {
  Bytes file = {'D', 'D', 'S', ' '};
  Put32(file, 124);
  Put32(file, 0x1007);  // caps, height, width, pixel format
  Put32(file, kDdsSize);
  Put32(file, kDdsSize);
  for (int i = 0; i < 14; ++i) Put32(file, 0);  // pitch, depth, mip count, reserved
  Put32(file, 32);
  Put32(file, 0x4);  // FourCC
  Put32(file, 'D' | 'X' << 8 | 'T' << 16 | '5' << 24);
  for (int i = 0; i < 5; ++i) Put32(file, 0);  // bits and masks
  Put32(file, 0x1000);
  for (int i = 0; i < 4; ++i) Put32(file, 0);
  const Bytes blocks = Noise(static_cast<std::size_t>(kDdsSize / 4) * (kDdsSize / 4) * 16, 5);
  file.insert(file.end(), blocks.begin(), blocks.end());
  PutFile(kDdsPath, file.data(), file.size());
}

constexpr int kTgaSize = 1024;
const char* const kTgaPath = "memory:bench/rle32.tga";

// Type 10, top row first: packets of 8 repeats and of 8 literals in turn.
void WriteTga() {
  Bytes file = {0, 0, 10};
  for (int i = 0; i < 5; ++i) file.push_back(0);  // colour map
  Put16(file, 0);
  Put16(file, 0);
  Put16(file, kTgaSize);
  Put16(file, kTgaSize);
  file.push_back(32);
  file.push_back(0x20);  // top-left origin
  const Bytes pixels = Noise(static_cast<std::size_t>(kTgaSize) * kTgaSize * 4, 9);
  for (std::size_t pixel = 0; pixel < pixels.size() / 4; pixel += 16) {
    file.push_back(0x80 | 7);
    file.insert(file.end(), pixels.begin() + static_cast<std::ptrdiff_t>(pixel * 4),
                pixels.begin() + static_cast<std::ptrdiff_t>(pixel * 4 + 4));
    file.push_back(7);
    file.insert(file.end(), pixels.begin() + static_cast<std::ptrdiff_t>(pixel * 4 + 32),
                pixels.begin() + static_cast<std::ptrdiff_t>(pixel * 4 + 64));
  }
  PutFile(kTgaPath, file.data(), file.size());
}

constexpr int kSourceLines = 2000;
constexpr int kIncludes = 20;
const char* const kShaderPath = "memory:bench/shaders/ps_Bench.hlsl";

// A source whose every hundredth line includes a file of its own folder;
// each included file is ten lines long.
void WriteShaderSources() {
  std::string source;
  for (int line = 0; line < kSourceLines; ++line) {
    if (line % (kSourceLines / kIncludes) == 0) {
      source += "#include \"bench_" + std::to_string(line / (kSourceLines / kIncludes)) +
                ".hlsl\"\r\n";
    } else {
      source += "float value" + std::to_string(line) + " = " + std::to_string(line) + ".0;\r\n";
    }
  }
  PutFile(kShaderPath, source.data(), source.size());
  for (int include = 0; include < kIncludes; ++include) {
    std::string text;
    for (int line = 0; line < 10; ++line) {
      text += "float included" + std::to_string(include) + "_" + std::to_string(line) + ";\r\n";
    }
    const std::string path = "memory:bench/shaders/bench_" + std::to_string(include) + ".hlsl";
    PutFile(path.c_str(), text.data(), text.size());
  }
}

const bool g_filesWritten = [] {
  scene();
  Mounts().CreateDirectory("memory:bench");
  Mounts().CreateDirectory("memory:bench/shaders");
  WriteDds();
  WriteTga();
  WriteShaderSources();
  return true;
}();

void LoadTexture(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    D3DTexture_c texture;
    if (!texture.LoadFromFile(path)) {
      state.SkipWithError(texture.GetLoadError());
      break;
    }
    benchmark::DoNotOptimize(texture.GetDeviceTexture());
  }
}

void DdsOurs(benchmark::State& state) {
  LoadTexture(state, kDdsPath);
}

void DdsBase(benchmark::State& state) {
  for (auto _ : state) {
    char* data = nullptr;
    benchmark::DoNotOptimize(Mounts().ReadFile(kDdsPath, &data, false));
    delete[] data;
  }
}

void TgaOurs(benchmark::State& state) {
  LoadTexture(state, kTgaPath);
}

void TgaBase(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(kTgaSize) * kTgaSize * 4;
  const Bytes decoded = Noise(size, 9);
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
    std::memcpy(copy.get(), decoded.data(), size);
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
}

// A pixel shader that keeps the expanded text instead of compiling it.
class ExpandingShader_c : public PixelShader_c {
 public:
  int GetTypeIndex() const override { return 0; }
};

void IncludeExpansion(benchmark::State& state) {
  char* data = nullptr;
  const std::int64_t size = Mounts().ReadFile(kShaderPath, &data, false);
  const std::string source(data, static_cast<std::size_t>(size));
  delete[] data;
  ExpandingShader_c shader;
  std::size_t length = 0;
  for (auto _ : state) {
    std::string text = source;
    shader.Preprocess(text, kShaderPath);
    length = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["expanded_bytes"] = static_cast<double>(length);
}


// ---- 2D quads and text -----------------------------------------------------

// The 2D batcher and the font system over the scene's graphics system, with
// the two-layout font fixture (its glyph page read from the fixture folder).
struct Text2D {
  Text2D() {
    Mounts().Mount("fnt:", new Win7FileSystem_c(VORSK_SOURCE_DIR "/tests/fixtures/gfx/fonts"),
                   true);
    g2d = Graphics2DSystem_c::Create();
    fonts = FontSystem_c::Create();
    font = new Font_c();
    font->AddRef();
    if (!font->LoadFromFile("fnt:bm.fnt") || !font->GetMaterial()) font = nullptr;
  }
  Graphics2DSystem_c* g2d;
  FontSystem_c* fonts;
  Font_c* font;
};

const Text2D& text2D() {
  static const Text2D* t = new Text2D();
  return *t;
}

// A full queue of one-colour quads in one material.
void Quad2DOurs(benchmark::State& state) {
  Graphics2DSystem_c& g2d = *text2D().g2d;
  Material_c* material = scene().materials[0];
  for (auto _ : state) {
    for (int quad = 0; quad < Graphics2DSystem_c::kQuadCapacity; ++quad) {
      g2d.DrawQuad(quad % 960, quad % 544, 16, 16, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, material);
    }
    benchmark::DoNotOptimize(g2d.GetVertices());
    g2d.Reset();
  }
  state.SetItemsProcessed(state.iterations() * Graphics2DSystem_c::kQuadCapacity);
  state.SetLabel("goal: at most 3 times the base");
}

// The same four vertices per quad appended to a reserved plain vector.
void Quad2DBase(benchmark::State& state) {
  std::vector<Vertex2D_s> vertices;
  vertices.reserve(Graphics2DSystem_c::kVertexCapacity);
  for (auto _ : state) {
    for (int quad = 0; quad < Graphics2DSystem_c::kQuadCapacity; ++quad) {
      const float x = static_cast<float>(quad % 960);
      const float y = static_cast<float>(quad % 544);
      vertices.push_back({x, y, 1.0f, 0.0f, 0.0f, 0xFFFFFFFFu});
      vertices.push_back({x + 16.0f, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu});
      vertices.push_back({x + 16.0f, y + 16.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu});
      vertices.push_back({x, y + 16.0f, 1.0f, 0.0f, 1.0f, 0xFFFFFFFFu});
    }
    benchmark::DoNotOptimize(vertices.data());
    vertices.clear();
  }
  state.SetItemsProcessed(state.iterations() * Graphics2DSystem_c::kQuadCapacity);
}

// Lines of 128 glyphs with the drop shadow, eight lines to a queue (1024
// glyphs fill it); the time per item is the time per glyph.
void TextLayout(benchmark::State& state) {
  const Text2D& t = text2D();
  if (!t.font) {
    state.SkipWithError("the font fixture cannot be read");
    return;
  }
  std::string line;
  for (int i = 0; i < 128; ++i) line += "ABCD"[i % 4];
  t.fonts->SetDropShadow(true);
  for (auto _ : state) {
    for (int row = 0; row < 8; ++row) {
      t.fonts->DrawText(10, 10 + row * 14, 0xFFFFFFFFu, t.font, FontSystem_c::kAlignLeft,
                        line.c_str());
    }
    benchmark::DoNotOptimize(t.g2d->GetVertices());
    t.g2d->Reset();
  }
  state.SetItemsProcessed(state.iterations() * 8 * 128);
}

}  // namespace

BENCHMARK(RecordOurs)->Name("record_2000/ours")->Arg(2000);
BENCHMARK(RecordBase)->Name("record_2000/base")->Arg(2000);
BENCHMARK(RecordOurs)->Name("record_10000/ours")->Arg(10000);
BENCHMARK(RecordBase)->Name("record_10000/base")->Arg(10000);
BENCHMARK(RedundantBind)->Name("redundant_bind");
BENCHMARK(Replay)->Name("replay")->Arg(2000)->Arg(10000);
BENCHMARK(DdsOurs)->Name("dds_2048_dxt5/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(DdsBase)->Name("dds_2048_dxt5/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(TgaOurs)->Name("tga_1024_rle32/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(TgaBase)->Name("tga_1024_rle32/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(IncludeExpansion)->Name("include_expansion_2000_lines")->Unit(benchmark::kMicrosecond);
BENCHMARK(Quad2DOurs)->Name("quad_2d/ours");
BENCHMARK(Quad2DBase)->Name("quad_2d/base");
BENCHMARK(TextLayout)->Name("text_layout_per_glyph");
