// deps: vorsk_view_scenes vorsk_platform_gfx_gl
// The viewer's "arena" and "units" scenes at 960 x 544 on Mesa's software
// renderer, one frame in forward mode (with the sun's shadow map) and one in
// deferred mode (the units scene with its stencil shadows), in ms beside
// the goal of 16 ms and against an empty frame (clear and present) of the
// same viewer. The match's frame: the program itself (app/vorsk of the build
// folder, a child process) watches the standard preset in its window and
// holds it 2.5 s into turn 2 (bench/match_frame.cs); its frame time beside
// the goal of 16 ms and against the viewer's forward arena frame. Each frame waits for the renderer to finish (glFinish), so
// that work queued by one iteration is not paid by the next. Without a
// display the program says "skipped: no display"; make bench runs it under
// xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The program's own frame time, from the line "frame: MS ms" of
// bench/match_frame.cs; 0 when the run failed. The program gets a home of
// its own, so that no saved window placement changes the window's size, and
// the software renderer's own vector width, as a player's program has it:
// the viewer's hidden windows of the entries before set it to 128 for this
// process and its children.
double MatchFrameMs() {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("bench_frame_home." +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::string command = "cd '" VORSK_BINARY_DIR "' && unset LP_NATIVE_VECTOR_WIDTH && XDG_CONFIG_HOME='" + home.string() +
                              "' XDG_DATA_HOME='" + home.string() +
                              "' SDL_AUDIODRIVER=dummy ./app/vorsk '" VORSK_SOURCE_DIR
                              "/bench/match_frame.cs' preset=standard GfxDevice=gl 2>/dev/null";
  double ms = 0.0;
  if (std::FILE* output = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, output) != nullptr) std::sscanf(line, "frame: %lf ms", &ms);
    if (::pclose(output) != 0) ms = 0.0;
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return ms;
}

// The viewer's forward arena frame as the match frame's baseline: the mean of
// 30 frames after the warm-up, timed as one iteration like the match's.
void ArenaFrameAsBaseline(benchmark::State& state) {
  std::string error;
  vorsk_view::Viewer_c viewer;
  std::unique_ptr<vorsk_view::ViewScene_c> scene = vorsk_view::MakeScene("arena", false, false);
  if (!viewer.Open(VORSK_BINARY_DIR "/packdata", kWidth, kHeight, false, error) ||
      !scene->Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kFrames = 30;
  float time = 0.0f;
  for (int frame = 0; frame < 3; ++frame) {
    viewer.RenderFrame(*scene, time);
    glFinish();
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      time += 1.0f / 30.0f;
      viewer.RenderFrame(*scene, time);
      glFinish();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count() / kFrames);
  }
  scene.reset();
}

void MatchFrame(benchmark::State& state) {
  for (auto _ : state) {
    const double ms = MatchFrameMs();
    if (ms <= 0.0) {
      state.SkipWithError("the watched match did not report its frame time");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  state.SetLabel("goal: at most 16 ms, at most 1.5 x the arena frame");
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
BENCHMARK(MatchFrame)->Name("match_frame/ours")->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1);
BENCHMARK(ArenaFrameAsBaseline)->Name("match_frame/base")->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(1);
