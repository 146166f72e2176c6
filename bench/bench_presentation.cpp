// deps: vorsk_view_scenes
// The presentation's frame on the recording null device: the program itself
// (app/vorsk of the build folder, a child process, headless) holds the
// standard preset 2.5 s into turn 2 and draws that still (bench/match_frame.cs):
// the view's update, the recording of its frame and the replay onto the
// device, in us beside the goal of 1,500 us, against the viewer's arena scene
// recorded and replayed the same way in this process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/vorsk-view/ViewScene.h"
#include "tools/vorsk-view/Viewer.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 544;

// The program's frame time, from the line "frame: MS ms"; 0 when the run
// failed.
double MatchFrameMs() {
  const std::string command = "cd '" VORSK_BINARY_DIR "' && ./app/vorsk '" VORSK_SOURCE_DIR
                              "/bench/match_frame.cs' preset=standard 2>/dev/null";
  double ms = 0.0;
  if (std::FILE* output = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, output) != nullptr) std::sscanf(line, "frame: %lf ms", &ms);
    if (::pclose(output) != 0) ms = 0.0;
  }
  return ms;
}

void MatchPresentation(benchmark::State& state) {
  for (auto _ : state) {
    const double ms = MatchFrameMs();
    if (ms <= 0.0) {
      state.SkipWithError("the match did not report its frame time");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  state.SetLabel("goal: at most 1,500 us, at most 2 x the arena frame");
}

// The viewer's arena scene on the recording device: the mean of 30 frames
// after the first, timed as one iteration like the match's.
void ArenaRecording(benchmark::State& state) {
  std::string error;
  vorsk_view::Viewer_c viewer;
  std::unique_ptr<vorsk_view::ViewScene_c> scene = vorsk_view::MakeScene("arena", false, false);
  if (!viewer.OpenRecording(VORSK_BINARY_DIR "/packdata", kWidth, kHeight, error) ||
      !scene->Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kFrames = 30;
  float time = 0.0f;
  viewer.RenderFrame(*scene, time);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      time += 1.0f / 30.0f;
      viewer.RenderFrame(*scene, time);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count() / kFrames);
  }
  scene.reset();
}

}  // namespace

BENCHMARK(MatchPresentation)->Name("presentation_frame/ours")->Unit(benchmark::kMicrosecond)
    ->UseManualTime()->Iterations(1);
BENCHMARK(ArenaRecording)->Name("presentation_frame/base")->Unit(benchmark::kMicrosecond)
    ->UseManualTime()->Iterations(1);
