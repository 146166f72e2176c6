// Shared main of the benchmark programs.
//
// Benchmarks come in pairs registered as "<case>/ours..." and "<case>/base...":
// the same work done by our code and by a baseline (the standard library,
// malloc, plain files, ...). Both run in the same process on the same machine,
// so their ratio is meaningful even on a busy shared machine, while the
// absolute times are not. After the normal report this main prints one line
// per pair: "ratio <case>: <ours / base>", then the program's own reports.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchReports.h"

namespace {

struct Report_s {
  const char* option;
  bench::Report print;
};

std::vector<Report_s>& reports() {
  static std::vector<Report_s> all;
  return all;
}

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

int bench::addReport(const char* option, Report print) {
  reports().push_back({option, print});
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2) {
    for (const Report_s& report : reports()) {
      if (std::strcmp(argv[1], report.option) != 0) continue;
      report.print();
      return 0;
    }
  }
  bool filtered = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0) filtered = true;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  if (!filtered) {
    for (const Report_s& report : reports()) {
      std::fflush(stdout);
      report.print();
    }
  }
  benchmark::Shutdown();
  return 0;
}
