// deps: vorsk_engine_core
// Job-system throughput against running the same work on one thread, and
// event dispatch against a plain function-call loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "engine/core/thread/EventManager.h"
#include "engine/core/thread/EventSystem.h"
#include "engine/core/thread/JobManager.h"

namespace {

constexpr int kJobsPerBatch = 1000;

void emptyWork(void*, void*) {}

// A few hundred operations of arithmetic on the job's own data.
void smallWork(void* data, void*) {
  std::uint32_t* value = static_cast<std::uint32_t*>(data);
  std::uint32_t x = *value;
  for (int i = 0; i < 256; ++i) x = x * 1664525u + 1013904223u;
  *value = x;
}

void runJobs(benchmark::State& state, int workers, qvl::JobFunction_t work) {
  qvl::JobManager_c* jobs = qvl::JobManager_c::CreateWithWorkers(workers);
  static std::uint32_t data[kJobsPerBatch];
  for (auto _ : state) {
    qvl::JobCounter_c counter;
    for (int i = 0; i < kJobsPerBatch; ++i)
      jobs->AddJob(3, work, &data[i], nullptr, &counter, "Job");
    counter.Wait();
  }
  benchmark::DoNotOptimize(data);
  state.SetItemsProcessed(state.iterations() * kJobsPerBatch);
  jobs->Shutdown();
  delete jobs;
}

void runOnOneThread(benchmark::State& state, qvl::JobFunction_t job) {
  static std::uint32_t data[kJobsPerBatch];
  // Called through a pointer the compiler cannot see through, as the workers
  // call their jobs.
  qvl::JobFunction_t volatile work = job;
  for (auto _ : state) {
    for (int i = 0; i < kJobsPerBatch; ++i) work(&data[i], nullptr);
    benchmark::ClobberMemory();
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

const int registered = [] {
  for (int workers : {1, 4, 8}) {
    std::string suffix = std::to_string(workers);
    suffix.insert(0, 1, '_');
    suffix += 'w';
    benchmark::RegisterBenchmark(("jobs_empty" + suffix + "/ours").c_str(),
                                 [workers](benchmark::State& s) { runJobs(s, workers, emptyWork); })
        ->UseRealTime();
    benchmark::RegisterBenchmark(("jobs_empty" + suffix + "/base").c_str(),
                                 [](benchmark::State& s) { runOnOneThread(s, emptyWork); })
        ->UseRealTime();
    benchmark::RegisterBenchmark(("jobs_small" + suffix + "/ours").c_str(),
                                 [workers](benchmark::State& s) { runJobs(s, workers, smallWork); })
        ->UseRealTime();
    benchmark::RegisterBenchmark(("jobs_small" + suffix + "/base").c_str(),
                                 [](benchmark::State& s) { runOnOneThread(s, smallWork); })
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("event_dispatch/ours", eventDispatch);
  benchmark::RegisterBenchmark("event_dispatch/base", functionCallLoop);
  return 0;
}();

}  // namespace
