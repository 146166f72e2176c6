// deps: vorsk_engine_graphics vorsk_engine_files vorsk_engine_core vorsk_platform_gfx_gl vorsk_platform_os_sdl
// The OpenGL device in a 960 x 544 window on Mesa's software renderer: a
// frame of 2,048 quads in 8 materials and 1,024 glyphs with the drop shadow,
// in ms beside its goal of 4 ms and against an empty frame (clear and
// present); and the replay of 10,000 recorded draws with state changes
// between them, against the null device's replay of the same list. The GL
// cases wait for the renderer to finish (glFinish) each time, so that work
// queued by one iteration is not paid by the next. Without a display the
// program says "skipped: no display"; make bench runs it under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "platform/gfx/NullDevice.h"
#include "platform/gfx/gl/GlDevice.h"
#include "platform/os/sdl/SdlWindow.h"

namespace {

using namespace qvl;

constexpr int kWidth = 960;
constexpr int kHeight = 544;
constexpr int kMaterials = 8;
constexpr int kQuads = 2048;
constexpr int kGlyphs = 1024;
constexpr int kReplayDraws = 10000;

// Without a display there is no window to draw in.
const bool g_displayChecked = [] {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    std::printf("skipped: no display\n");
    std::exit(0);
  }
  // One code path of the software renderer, as the screenshot tests pin it.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  setenv("LP_NATIVE_VECTOR_WIDTH", "128", 0);
  return true;
}();

template <typename T>
void ReleaseAll(std::vector<T*>& objects) {
  for (T* object : objects) object->Release();
  objects.clear();
}

// The graphics system on one device, with the 2D batcher, the font system,
// the font fixture and 8 materials of the 2D shaders, each with a texture of
// its own. One at a time exists: the graphics system is a singleton.
class Rig {
 public:
  explicit Rig(bool gl) : m_gl(gl) {
    m_config = ConfigSystem_c::Create();
    m_resources = ResourceSystem_c::Create();
    MountManager_c* mounts = MountManager_c::GetInstance();
    if (!mounts) mounts = MountManager_c::Create();
    mounts->Mount("/", &m_data, true);
    mounts->Mount("fnt:", &m_fonts, true);
    gfx::Device* device = nullptr;
    if (gl) {
      m_window.reset(os::SdlWindow::Create(m_error));
      if (!m_window) return;
      if (!m_window->Open("bench_gfx_gl", kWidth, kHeight, 0, 0)) {
        m_error = "the window cannot be opened";
        return;
      }
      m_window->Show();
      device = gfx::GlDevice::Create(m_window.get(), 0, m_error);
    } else {
      device = gfx::NullDevice::Create(false);
    }
    m_graphics = D3DGraphicsSystem_c::Create(device);
    if (!m_graphics) {
      if (m_error.empty()) m_error = "the graphics system cannot start";
      return;
    }
    m_g2d = Graphics2DSystem_c::Create();
    m_text = FontSystem_c::Create();
    m_font = new Font_c();
    m_font->AddRef();
    if (!m_font->LoadFromFile("fnt:bm.fnt") || !m_font->GetMaterial()) {
      m_error = "the font fixture cannot be read";
      return;
    }
    ShaderProgram_c* program =
        GraphicsSystem_c::GetResourceInterface()->GetShaderProgram("Shaders/vs_2D.hlsl", "Shaders/ps_2D.hlsl");
    if (!program) {
      m_error = "the 2D shaders cannot be loaded";
      return;
    }
    for (int i = 0; i < kMaterials; ++i) {
      auto* texture = new D3DTexture_c();
      texture->AddRef();
      texture->Create(4, 4, 1, kFormatA8R8G8B8, Texture_c::kKind2D, 0);
      m_textures.push_back(texture);
      auto* material = new Material_c();
      material->AddRef();
      material->SetShaderProgram(program, 0);
      material->SetTexture(0, texture);
      material->GetRenderState().zEnable = false;
      material->GetRenderState().alphaBlend = true;
      material->SetBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeSrcAlpha,
                              kBlendModeInvSrcAlpha);
      m_materials.push_back(material);
    }
    program->Release();
    m_ready = true;
  }

  ~Rig() {
    ReleaseAll(m_materials);
    ReleaseAll(m_textures);
    if (m_font) m_font->Release();
    delete m_text;
    delete m_g2d;
    delete m_graphics;
    m_window.reset();
    if (MountManager_c* mounts = MountManager_c::GetInstance()) {
      mounts->RemoveFileSystem(&m_data);
      mounts->RemoveFileSystem(&m_fonts);
    }
    m_resources->Shutdown();
    delete m_resources;
    m_config->Shutdown();
    delete m_config;
  }

  bool IsReady() const { return m_ready; }
  bool IsGl() const { return m_gl; }
  const std::string& GetError() const { return m_error; }
  D3DGraphicsSystem_c& Graphics() { return *m_graphics; }
  Graphics2DSystem_c& G2D() { return *m_g2d; }
  FontSystem_c& Text() { return *m_text; }
  Font_c* GetFont() { return m_font; }
  Material_c* GetMaterial(int i) { return m_materials[static_cast<std::size_t>(i % kMaterials)]; }

  // Waits until the renderer has drawn everything sent to it.
  void Finish() const {
    if (m_gl) glFinish();
  }

 private:
  bool m_gl;
  bool m_ready = false;
  std::string m_error;
  ConfigSystem_c* m_config = nullptr;
  ResourceSystem_c* m_resources = nullptr;
  Win7FileSystem_c m_data{VORSK_SOURCE_DIR "/data"};
  Win7FileSystem_c m_fonts{VORSK_SOURCE_DIR "/tests/fixtures/gfx/fonts"};
  std::unique_ptr<os::SdlWindow> m_window;
  D3DGraphicsSystem_c* m_graphics = nullptr;
  Graphics2DSystem_c* m_g2d = nullptr;
  FontSystem_c* m_text = nullptr;
  Font_c* m_font = nullptr;
  std::vector<D3DTexture_c*> m_textures;
  std::vector<Material_c*> m_materials;
};

// The rig of the kind asked for; the other kind's is taken down first.
Rig* GetRig(benchmark::State& state, bool gl) {
  static std::unique_ptr<Rig> rig;
  if (!rig || rig->IsGl() != gl) {
    rig.reset();
    rig = std::make_unique<Rig>(gl);
  }
  if (!rig->IsReady()) {
    state.SkipWithError(rig->GetError().c_str());
    return nullptr;
  }
  return rig.get();
}

void BeginFrame(Rig& rig) {
  D3DGraphicsSystem_c& graphics = rig.Graphics();
  RenderInterface_c& render = *GraphicsSystem_c::GetRenderInterface();
  render.BeginScene(true);
  graphics.SetClearColour(0xFF203040u);
  render.Clear(kClearColour | kClearDepth | kClearStencil);
  rig.G2D().Reset();
}

void EndFrame(Rig& rig) {
  D3DGraphicsSystem_c& graphics = rig.Graphics();
  GraphicsSystem_c::GetRenderInterface()->EndScene(true);
  graphics.ExecuteCommandList();
  graphics.AdvanceCommandList();
  rig.Finish();
}

// 2,048 quads of 16 x 16 pixels over the screen, 256 of each material in
// turn, then 1,024 glyphs in lines of 64. The two queues are each full, so
// the quads are flushed before the text is queued.
void DrawFrame(Rig& rig, const std::string& line) {
  BeginFrame(rig);
  for (int quad = 0; quad < kQuads; ++quad) {
    rig.G2D().DrawQuad((quad * 16) % kWidth, (quad * 16 / kWidth) * 16 % kHeight, 16, 16, 0.0f,
                       0.0f, 1.0f, 1.0f, 0xC0FFFFFFu, rig.GetMaterial(quad * kMaterials / kQuads));
  }
  rig.G2D().Flush();
  for (int row = 0; row < kGlyphs / 64; ++row) {
    rig.Text().DrawText(8, 8 + row * 16, 0xFFFFFFFFu, rig.GetFont(), FontSystem_c::kAlignLeft,
                        line.c_str());
  }
  rig.G2D().Flush();
  EndFrame(rig);
}

void FrameOurs(benchmark::State& state) {
  Rig* rig = GetRig(state, true);
  if (!rig) return;
  std::string line;
  for (int i = 0; i < 64; ++i) line += "ABCD"[i % 4];
  rig->Text().SetDropShadow(true);
  // The first frames compile the renderer's shader variants.
  for (int frame = 0; frame < 3; ++frame) DrawFrame(*rig, line);
  for (auto _ : state) DrawFrame(*rig, line);
  state.SetLabel("goal: at most 4 ms");
}

// Clear and present only.
void FrameBase(benchmark::State& state) {
  Rig* rig = GetRig(state, true);
  if (!rig) return;
  for (auto _ : state) {
    BeginFrame(*rig);
    EndFrame(*rig);
  }
}

// 10,000 draws of one quad each; every draw binds another material than the
// draw before it (shader constants, texture, sampler and blend states).
void RecordDraws(Rig& rig) {
  RenderInterface_c& render = *GraphicsSystem_c::GetRenderInterface();
  Graphics2DSystem_c& g2d = rig.G2D();
  render.BeginScene(true);
  render.ClearDrawCaches();
  for (int draw = 0; draw < kReplayDraws; ++draw) {
    g2d.DrawQuad((draw * 8) % kWidth, (draw * 8 / kWidth) * 8 % kHeight, 8, 8, 0.0f, 0.0f, 1.0f,
                 1.0f, 0xFFFFFFFFu, rig.GetMaterial(draw));
    if (g2d.GetBatchCount() == Graphics2DSystem_c::kBatchCapacity) g2d.Flush();
  }
  g2d.Flush();
  render.EndScene(false);
}

void Replay(benchmark::State& state, bool gl) {
  Rig* rig = GetRig(state, gl);
  if (!rig) return;
  RecordDraws(*rig);
  RenderInterface_c& recorder = *GraphicsSystem_c::GetRenderInterface();
  RenderCommandList_c& list = *recorder.GetCommandList();
  ReplayStats_s stats;
  // The first replay compiles the renderer's shader variants.
  replayCommandList(list, rig->Graphics(), stats);
  rig->Finish();
  for (auto _ : state) {
    list.SetReadPosition(0);
    replayCommandList(list, rig->Graphics(), stats);
    rig->Finish();
  }
  recorder.ResetCommands();
  state.SetItemsProcessed(state.iterations() * kReplayDraws);
  if (gl) state.SetLabel("information, goal: at most 5 times the null device");
}

void ReplayOurs(benchmark::State& state) {
  Replay(state, true);
}

void ReplayBase(benchmark::State& state) {
  Replay(state, false);
}

}  // namespace

BENCHMARK(FrameOurs)->Name("frame_2048_quads_1024_glyphs/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameBase)->Name("frame_2048_quads_1024_glyphs/base")->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayOurs)->Name("replay_10000_draws/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplayBase)->Name("replay_10000_draws/base")->Unit(benchmark::kMicrosecond);
