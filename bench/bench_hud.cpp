// deps: vorsk_game_ui
// Off-screen markers: 24 units all outside the view, each placed on the
// view's edge with its scale, reported as us per frame beside the goal of
// 15 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "game/ui/hud/OffScreenMarkers.h"

namespace {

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

BENCHMARK(Markers)->Name("hud_offscreen_markers");
