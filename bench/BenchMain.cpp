// Shared main of the benchmark programs.
//
// Benchmarks come in pairs registered as "<case>/ours..." and "<case>/base...":
// the same work done by our code and by a baseline (the standard library,
// malloc, plain files, ...). Both run in the same process on the same machine,
// so their ratio is meaningful even on a busy shared machine, while the
// absolute times are not. After the normal report this main prints one line
// per pair: "ratio <case>: <ours / base>".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text: colour codes would run into the ratio lines.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    for (const auto& [name, ours] : m_times) {
      std::size_t at = name.find("/ours");
      if (at == std::string::npos) continue;
      std::string base = name;
      base.replace(at, 5, "/base");
      auto it = m_times.find(base);
      if (it == m_times.end() || it->second <= 0.0) continue;
      std::string label = name;
      label.erase(at, 5);
      std::printf("ratio %s: %.3f (ours / baseline)\n", label.c_str(), ours / it->second);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
