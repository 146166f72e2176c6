// deps: vorsk_game_ui vorsk_engine_graphics vorsk_engine_components vorsk_engine_files
// The HUD's frame: the manager's update, then the HUD's movies (the main HUD
// with an in-game message, the command wheel and a versus overlay up, with
// the hint bar, the wait bar and the processing screen hidden) advanced,
// captured, turned into batches, recorded and replayed on the recording null
// device, reported as us per frame beside the goal of 250 us and as the time
// per quad of the frame against a plain loop writing the same vertices and
// indices (goal: at most 4 times).
// Off-screen markers: 24 units all outside the view, each placed on the
// view's edge with its scale, reported as us per frame beside the goal of
// 15 us.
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
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/IMSequence.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/hud/OffScreenMarkers.h"
#include "game/ui/movies/FontMovies.h"
#include "game/ui/movies/ScreenMovies.h"
#include "platform/gfx/NullDevice.h"
#include "platform/uikit/Kit.h"

namespace {

using namespace qvl;

// The engine of a match's HUD on the null device, with the pack's fonts.
struct HUDEngine {
  HUDEngine() {
    MountManager_c::Create()->Mount("/", &data, true);
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    components = ComponentSystem_c::Create();
    gfx::NullDevice* device = gfx::NullDevice::Create(false);
    device->SetBackBufferSize(960, 544);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    registerFontMovies(registry);
    registerScreenMovies(registry);
    ui = ScaleformSystem_c::Create(new uikit::Kit(registry));
    ui->LoadFontConfig("QVLInterfaces/gfxFontLib/GfxFontMapping.xml");
    ui->SelectFontConfig(0);
    HUDManager_c* hud = getHUDManager();
    hud->CreateInterfaces();
    hud->ShowMainHUD(true);
    hud->EnableCommandButton(true);
    hud->EnableConfirmButton(true);
    hud->EnableUndoButton(true);
    message.who = "Sh";
    message.text = "Two guards hold the east door. Send the breacher in first.";
    hud->ShowIM(&message, nullptr, false);
    hud->EnableTimeBar(true);
    hud->SetCommandWheelShown(true);
    hud->GetCommandWheel()->SetWheelPosToMouse(false, 0.1f, 0.6f);
    VsMessageDesc versus;
    versus.turn = 3;
    versus.turnLimit = 5;
    versus.textA.literal = "Turn result";
    versus.rows[0].label.literal = "Blue";
    versus.rows[1].label.literal = "Red";
    for (int i = 0; i < 8; ++i) versus.AddPlayerIcon(i % 2, i + 1, false, false, 0.3f, 1.0f, 1.0f, 1.0f);
    versus.hasButtons = true;
    versus.mainButton.literal = "Continue";
    hud->ShowVsMessage(versus);
    hud->ShowOverlayTimed(-1.0f, nullptr);
    for (int i = 0; i < 30; ++i) Frame();
  }
  // One frame; the vertices the HUD's movies uploaded.
  std::uint32_t Frame() {
    getHUDManager()->Update();
    ui->Update(1.0f / 60.0f);
    ui->BeginFrame();
    getInterfaceLayerManager()->DrawAll();
    const std::uint32_t vertices = ui->GetRenderer()->GetUploadedVertices();
    ui->EndFrame();
    graphics->ExecuteCommandList();
    graphics->AdvanceCommandList();
    return vertices;
  }
  Win7FileSystem_c data{VORSK_BINARY_DIR "/packdata"};
  ConfigSystem_c* config;
  ResourceSystem_c* resources;
  ComponentSystem_c* components;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  uikit::MovieRegistry registry;
  ScaleformSystem_c* ui = nullptr;
  IMMessage message;
};

HUDEngine& hudEngine() {
  static HUDEngine engine;
  return engine;
}

void FrameOurs(benchmark::State& state) {
  HUDEngine& engine = hudEngine();
  std::uint32_t vertices = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) vertices = engine.Frame();
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["us_per_frame"] = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["goal_us"] = 250.0;
  state.counters["quads"] = vertices / 4.0;
}

// The same number of quads written as the UI renderer's vertices and
// indices into plain arrays.
void FrameBase(benchmark::State& state) {
  const std::uint32_t quads = hudEngine().Frame() / 4;
  std::vector<UIVertex> vertices(quads * 4);
  std::vector<std::uint16_t> indices(quads * 6);
  for (auto _ : state) {
    std::size_t v = 0, n = 0;
    for (std::uint32_t q = 0; q < quads; ++q) {
      const auto base = static_cast<std::uint16_t>(v);
      const float x = static_cast<float>(q % 40) * 20, y = static_cast<float>(q / 40) * 20;
      for (std::uint32_t i = 0; i < 4; ++i) {
        vertices[v++] = UIVertex{(x + static_cast<float>(i & 1) * 8) / 480.0f - 1.0f,
                                 1.0f - (y + static_cast<float>(i >> 1) * 8) / 272.0f, 0, 0, 0,
                                 0xFF336699u, 0xFFFFFFFFu};
      }
      for (std::uint16_t index : {0, 1, 3, 0, 3, 2}) indices[n++] = static_cast<std::uint16_t>(base + index);
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
}

OffScreenMarkers_c::Point_s toScreen(OffScreenMarkers_c::Point_s ground, const void*) {
  return {ground.x * 0.5f, ground.y * 0.5f};
}

void Markers(benchmark::State& state) {
  OffScreenMarkers_c markers;
  markers.SetEnabled(true);
  const OffScreenMarkers_c::View_s view{
      {{0, 0}, {1000, 0}, {0, 800}, {1000, 800}}, {500, 400}, &toScreen, nullptr};
  std::vector<OffScreenMarkers_c::Unit_s> units;
  for (int i = 0; i < OffScreenMarkers_c::kMaxUnits; ++i) {
    const float t = static_cast<float>(i);
    units.push_back({{i % 2 ? -100 - t * 20 : 1100 + t * 20, i % 3 ? -50 - t * 10 : 900 + t * 10},
                     1, 0.5f, 0.25f});
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    markers.Build(view, units);
    benchmark::DoNotOptimize(markers.GetMarkers().data());
  }
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["us_per_frame"] = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["goal_us"] = 15.0;
}

}  // namespace

BENCHMARK(FrameOurs)->Name("hud_frame/ours");
BENCHMARK(FrameBase)->Name("hud_frame/base");
BENCHMARK(Markers)->Name("hud_offscreen_markers");
