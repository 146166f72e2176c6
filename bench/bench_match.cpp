// deps:
// The whole main job: a match played by the program itself (app/vorsk in the
// build folder, run as a child process) for the duel and the standard preset,
// with its wall time, its real-time factor (simulated match time over wall
// time) and the shares of planning and simulation from the match's own timing
// line; and the duel's planning by the opponent process against in-process
// planning, whose ratio is the opponent process's overhead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

struct MatchTiming {
  bool ok = false;
  double wallSeconds = 0.0;
  double planSeconds = 0.0;
  double simSeconds = 0.0;
  double realTimeFactor = 0.0;
};

// Runs one match in the build folder; its timing from the line
// "timing: match W s plan P s sim S s (Fx real time)" on standard error.
MatchTiming runMatch(const std::string& arguments) {
  const std::string command = std::string("cd '") + VORSK_BINARY_DIR + "' && ./app/vorsk " +
                              arguments + " 2>&1 >/dev/null";
  MatchTiming timing;
  std::FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return timing;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, output) != nullptr) {
    if (std::sscanf(line, "timing: match %lf s plan %lf s sim %lf s (%lfx", &timing.wallSeconds,
                    &timing.planSeconds, &timing.simSeconds, &timing.realTimeFactor) == 4)
      found = true;
  }
  timing.ok = ::pclose(output) == 0 && found;
  return timing;
}

void wholeMatch(benchmark::State& state, const char* arguments) {
  MatchTiming total;
  for (auto _ : state) {
    const MatchTiming timing = runMatch(arguments);
    if (!timing.ok) {
      state.SkipWithError("the match did not end with exit code 0 and its timing line");
      return;
    }
    total.wallSeconds += timing.wallSeconds;
    total.planSeconds += timing.planSeconds;
    total.simSeconds += timing.simSeconds;
    total.realTimeFactor += timing.realTimeFactor;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["real_time_factor"] = total.realTimeFactor / runs;
  if (total.wallSeconds > 0.0) {
    state.counters["plan_share"] = total.planSeconds / total.wallSeconds;
    state.counters["sim_share"] = total.simSeconds / total.wallSeconds;
  }
}

BENCHMARK_CAPTURE(wholeMatch, duel, "preset=duel")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(wholeMatch, standard, "preset=standard")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The duel's planning time (from the match's timing line), in-process (the
// baseline) and by the opponent process.
void duelPlanning(benchmark::State& state, const char* arguments) {
  for (auto _ : state) {
    const MatchTiming timing = runMatch(arguments);
    if (!timing.ok) {
      state.SkipWithError("the match did not end with exit code 0 and its timing line");
      return;
    }
    state.SetIterationTime(timing.planSeconds);
  }
}

BENCHMARK_CAPTURE(duelPlanning, ours_opponent_process, "preset=duel aiProcess=1 AIPort=28760")
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(duelPlanning, base_in_process, "preset=duel")
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
