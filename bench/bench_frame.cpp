// deps: vorsk_view_scenes vorsk_platform_gfx_gl
// The viewer's "arena" and "units" scenes at 960 x 544 on Mesa's software
// renderer, one frame in forward mode (with the sun's shadow map) and one in
// deferred mode (the units scene with its stencil shadows), in ms beside
// the goal of 16 ms and against an empty frame (clear and present) of the
// same viewer. Each frame waits for the renderer to finish (glFinish), so
// that work queued by one iteration is not paid by the next. Without a
// display the program says "skipped: no display"; make bench runs it under
// xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gfx/gl/GlDevice.h"
#include "tools/vorsk-view/ViewScene.h"
#include "tools/vorsk-view/Viewer.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 544;

// Without a display there is no window to draw in.
const bool g_displayChecked = [] {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    std::printf("skipped: no display\n");
    std::exit(0);
  }
  return true;
}();

// Every entry opens and closes a viewer of its own, so that without this the
// process would leave the display with its last window. An X server with no
// client left resets, and refuses connections while it does: the next
// viewer would then find no display. Holding SDL's video for the whole run
// keeps its display connection open between viewers.
const bool g_videoHeld = [] {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::printf("skipped: no display (%s)\n", SDL_GetError());
    std::exit(0);
  }
  std::atexit([] { SDL_QuitSubSystem(SDL_INIT_VIDEO); });
  return true;
}();

// Draws nothing: the viewer's frame is then its clear and present.
class EmptyScene_c : public vorsk_view::ViewScene_c {
 public:
  bool Load(std::string&) override { return true; }
  void Draw(float, int, int) override {}
};

// Times frames of the scene in a viewer of its own; the first frames
// compile the renderer's shader variants and are not timed.
void TimeFrames(benchmark::State& state, std::unique_ptr<vorsk_view::ViewScene_c> scene) {
  std::string error;
  vorsk_view::Viewer_c viewer;
  if (!viewer.Open(VORSK_BINARY_DIR "/packdata", kWidth, kHeight, false, error) ||
      !scene->Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  float time = 0.0f;
  for (int frame = 0; frame < 3; ++frame) {
    viewer.RenderFrame(*scene, time);
    glFinish();
  }
  for (auto _ : state) {
    time += 1.0f / 30.0f;
    viewer.RenderFrame(*scene, time);
    glFinish();
  }
  scene.reset();
}

void SceneFrame(benchmark::State& state, const char* name, bool deferred) {
  TimeFrames(state, vorsk_view::MakeScene(name, false, deferred));
  state.SetLabel("goal: at most 16 ms");
}

void ForwardOurs(benchmark::State& state) {
  SceneFrame(state, "arena", false);
}

void DeferredOurs(benchmark::State& state) {
  SceneFrame(state, "arena", true);
}

void UnitsForwardOurs(benchmark::State& state) {
  SceneFrame(state, "units", false);
}

void UnitsDeferredOurs(benchmark::State& state) {
  SceneFrame(state, "units", true);
}

void EmptyFrame(benchmark::State& state) {
  TimeFrames(state, std::make_unique<EmptyScene_c>());
}

}  // namespace

BENCHMARK(ForwardOurs)->Name("arena_frame_forward/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Name("arena_frame_forward/base")->Unit(benchmark::kMillisecond);
BENCHMARK(DeferredOurs)->Name("arena_frame_deferred/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Name("arena_frame_deferred/base")->Unit(benchmark::kMillisecond);
BENCHMARK(UnitsForwardOurs)->Name("units_frame_forward/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Name("units_frame_forward/base")->Unit(benchmark::kMillisecond);
BENCHMARK(UnitsDeferredOurs)->Name("units_frame_deferred/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Name("units_frame_deferred/base")->Unit(benchmark::kMillisecond);
