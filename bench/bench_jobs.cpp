// deps: vorsk_engine_core
// Job-system throughput against running the same work on one thread, the
// cost of an empty job on eight workers against one, and event dispatch
// against a plain function-call loop. At the end it prints the job figures
// beside their goals: an empty job's cost on one worker, that cost on eight
// workers over one, and how much faster eight workers run jobs of 5 us than
// one thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/thread/EventManager.h"
#include "engine/core/thread/EventSystem.h"
#include "engine/core/thread/JobManager.h"

namespace {

constexpr int kJobsPerBatch = 1000;

// Nanoseconds per job of each case's last run, by benchmark name.
std::map<std::string, double>& perJobTimes() {
  static std::map<std::string, double> times;
  return times;
}

// Times the state's loop on the wall clock and keeps the time per job under
// the name; the last run of a case is the one reported.
class JobTimer {
 public:
  JobTimer(benchmark::State& state, std::string name)
      : m_state(state), m_name(std::move(name)), m_start(std::chrono::steady_clock::now()) {}
  ~JobTimer() {
    const double jobs = static_cast<double>(m_state.iterations()) * kJobsPerBatch;
    if (jobs <= 0) return;
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - m_start;
    perJobTimes()[m_name] = elapsed.count() / jobs;
  }
  JobTimer(const JobTimer&) = delete;
  JobTimer& operator=(const JobTimer&) = delete;

 private:
  benchmark::State& m_state;
  std::string m_name;
  std::chrono::steady_clock::time_point m_start;
};

void printGoals() {
  const std::map<std::string, double>& times = perJobTimes();
  auto time = [&times](const char* name) {
    auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  };
  if (double oneWorker = time("jobs_empty_1w/ours"); oneWorker > 0) {
    std::printf("empty job on 1 worker: %.0f ns (goal <= 150)\n", oneWorker);
  }
  const double eight = time("jobs_empty_8w_against_1w/ours");
  const double one = time("jobs_empty_8w_against_1w/base");
  if (eight > 0 && one > 0) {
    std::printf("empty job 8 workers over 1 worker: %.2f (goal: not growing, <= ~1.1)\n",
                eight / one);
  }
  const double thread = time("jobs_5us_8w/base");
  const double workers = time("jobs_5us_8w/ours");
  if (thread > 0 && workers > 0) {
    std::printf("5 us jobs, one thread over 8 workers: %.1f (goal >= 5)\n", thread / workers);
  }
}

void emptyWork(void*, void*) {}

// Arithmetic on the job's own data, the given number of steps long.
template <int kSteps>
void arithmeticWork(void* data, void*) {
  std::uint32_t* value = static_cast<std::uint32_t*>(data);
  std::uint32_t x = *value;
  for (int i = 0; i < kSteps; ++i) x = x * 1664525u + 1013904223u;
  *value = x;
}
// A few hundred operations.
constexpr qvl::JobFunction_t smallWork = arithmeticWork<256>;
// About 5 microseconds.
constexpr qvl::JobFunction_t fiveMicrosecondWork = arithmeticWork<3700>;

void runJobs(benchmark::State& state, const std::string& name, int workers,
             qvl::JobFunction_t work) {
  qvl::JobManager_c* jobs = qvl::JobManager_c::CreateWithWorkers(workers);
  static std::uint32_t data[kJobsPerBatch];
  JobTimer timer(state, name);
  for (auto _ : state) {
    qvl::JobCounter_c counter;
    for (int i = 0; i < kJobsPerBatch; ++i)
      jobs->AddJob(3, work, &data[i], nullptr, &counter, "Job");
    counter.Wait();
  }
  benchmark::DoNotOptimize(data);
  state.SetItemsProcessed(state.iterations() * kJobsPerBatch);
  state.counters["per_job"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kJobsPerBatch),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  jobs->Shutdown();
  delete jobs;
}

void runOnOneThread(benchmark::State& state, const std::string& name, qvl::JobFunction_t job) {
  static std::uint32_t data[kJobsPerBatch];
  // Called through a pointer the compiler cannot see through, as the workers
  // call their jobs.
  qvl::JobFunction_t volatile work = job;
  JobTimer timer(state, name);
  for (auto _ : state) {
    for (int i = 0; i < kJobsPerBatch; ++i) work(&data[i], nullptr);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(data);
  state.SetItemsProcessed(state.iterations() * kJobsPerBatch);
}

// The same work split evenly over plain threads started for the batch: what
// the machine gives at best, however busy it is with other work.
void runOnThreads(benchmark::State& state, const std::string& name, int threads,
                  qvl::JobFunction_t job) {
  static std::uint32_t data[kJobsPerBatch];
  qvl::JobFunction_t volatile work = job;
  JobTimer timer(state, name);
  for (auto _ : state) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([t, threads, &work] {
        for (int i = t; i < kJobsPerBatch; i += threads) work(&data[i], nullptr);
      });
    }
    for (std::thread& thread : pool) thread.join();
  }
  benchmark::DoNotOptimize(data);
  state.SetItemsProcessed(state.iterations() * kJobsPerBatch);
}

class PingEvent_c : public qvl::TBaseEvent_c<PingEvent_c, 0x50494E47u> {};

std::atomic<int> g_pings{0};
bool onPing(PingEvent_c*) {
  g_pings.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void eventDispatch(benchmark::State& state) {
  qvl::EventSystem_c events;
  PingEvent_c::Manager_t* manager = PingEvent_c::Manager_t::Create();
  manager->AddListener(onPing);
  for (auto _ : state) events.PostDelayed(new PingEvent_c(), 0.0f);
  state.SetItemsProcessed(state.iterations());
  events.Shutdown();
}

// The listener called straight, with the event made and freed as ours does.
void functionCallLoop(benchmark::State& state) {
  bool (*volatile listener)(PingEvent_c*) = onPing;
  for (auto _ : state) {
    PingEvent_c* event = new PingEvent_c();
    listener(event);
    delete event;
  }
  state.SetItemsProcessed(state.iterations());
}

// A case runs under its benchmark's name, so that its time per job is kept
// under that name.
using Case_t = std::function<void(benchmark::State&, const std::string& name)>;

void registerPair(const std::string& name, Case_t ours, Case_t base) {
  for (const auto& [side, run] : {std::pair{"/ours", ours}, std::pair{"/base", base}}) {
    const std::string full = name + side;
    benchmark::RegisterBenchmark(full.c_str(), [full, run](benchmark::State& s) { run(s, full); })
        ->UseRealTime();
  }
}

const int registered = [] {
  struct Work {
    const char* name;
    qvl::JobFunction_t function;
  };
  for (int workers : {1, 4, 8}) {
    std::string suffix = std::to_string(workers);
    suffix.insert(0, 1, '_');
    suffix += 'w';
    for (Work work : {Work{"jobs_empty", emptyWork}, Work{"jobs_small", smallWork},
                      Work{"jobs_5us", fiveMicrosecondWork}}) {
      registerPair(
          work.name + suffix,
          [workers, work](benchmark::State& s, const std::string& name) {
            runJobs(s, name, workers, work.function);
          },
          [work](benchmark::State& s, const std::string& name) {
            runOnOneThread(s, name, work.function);
          });
    }
  }
  // An empty job's cost on eight workers against its cost on one.
  registerPair(
      "jobs_empty_8w_against_1w",
      [](benchmark::State& s, const std::string& name) { runJobs(s, name, 8, emptyWork); },
      [](benchmark::State& s, const std::string& name) { runJobs(s, name, 1, emptyWork); });
  // Eight workers against eight plain threads sharing the work out.
  registerPair(
      "jobs_5us_8w_against_8_threads",
      [](benchmark::State& s, const std::string& name) {
        runJobs(s, name, 8, fiveMicrosecondWork);
      },
      [](benchmark::State& s, const std::string& name) {
        runOnThreads(s, name, 8, fiveMicrosecondWork);
      });
  benchmark::RegisterBenchmark("event_dispatch/ours", eventDispatch);
  benchmark::RegisterBenchmark("event_dispatch/base", functionCallLoop);
  // The table is made before the handler is registered, so that it is
  // destroyed after the handler has read it.
  perJobTimes();
  std::atexit(printGoals);
  return 0;
}();

}  // namespace
