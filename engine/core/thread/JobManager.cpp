#include "engine/core/thread/JobManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/os/Thread.h"

namespace qvl {

namespace {

constexpr std::uint32_t kWorkerStackSize = 0x10000;

void blankJob(void*, void*) {}

}  // namespace

int JobManager_c::WorkerCountFor(int multiplier, int processors) {
  return std::clamp(multiplier * processors, 0, kMaxWorkers);
}

JobManager_c::JobManager_c(int workerCount) : m_queue(workerCount), m_workerCount(workerCount) {}

JobManager_c* JobManager_c::Create(int multiplier) {
  return CreateWithWorkers(WorkerCountFor(multiplier, os::processorCount()));
}

JobManager_c* JobManager_c::CreateWithWorkers(int workerCount) {
  JobManager_c* manager = new JobManager_c(std::clamp(workerCount, 0, kMaxWorkers));
  setCurrentWorkerIndex(0);
  manager->Register(false);
  return manager;
}

void JobManager_c::StartWorkers() {
  for (int i = 1; i <= m_workerCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof(name), "%sWorker%d", "JobManager", i);
    ThreadHandle_t thread =
        createThread(name, WorkerEntry, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)),
                     kWorkerStackSize, kThreadPriorityNormal, 0);
    if (thread) m_workers.push_back(thread);
  }
}

void JobManager_c::WorkerEntry(void* argument) {
  setCurrentWorkerIndex(static_cast<int>(reinterpret_cast<std::intptr_t>(argument)));
  GetInstance()->WorkerLoop();
}

void JobManager_c::WorkerLoop() {
  const int home = getCurrentWorkerIndex() - 1;
  // Jobs of one counter that ran one after another are reported to it at
  // once: before a job of another counter runs and before the worker waits
  // for work, so a group is never reported late, and the counter is not
  // fought over once per job. With jobs not yet reported, a worker that
  // finds the lanes empty looks a while longer before it reports them, since
  // the thread adding the group is often about to add the next job: the
  // counter then stays with that thread. A thread that starts waiting for the
  // counter cuts that short.
  JobCounter_c* ran = nullptr;
  int ranCount = 0;
  auto report = [&ran, &ranCount] {
    if (ran) ran->JobsDone(ranCount);
    ran = nullptr;
    ranCount = 0;
  };
  while (!m_stopping.load(std::memory_order_acquire)) {
    Job_s job;
    const bool found = m_queue.TryPop(home, &job) || (ran && m_queue.TryPopSoon(home, &job, *ran));
    if (!found) {
      report();
      job = m_queue.Pop(home);
    }
    if (job.counter != ran) report();
    job.function(job.user1, job.user2);
    if (job.counter) {
      ran = job.counter;
      ++ranCount;
    }
  }
  report();
}

bool JobManager_c::AddJob(int priority, JobFunction_t function, void* user1, void* user2,
                          JobCounter_c* counter, const char* name) {
  // Threads queueing the first jobs at once wait here until every worker
  // has been started.
  std::call_once(m_started, [this] { StartWorkers(); });
  return m_queue.Push(Job_s{counter, priority, function, user1, user2, name});
}

void JobManager_c::Shutdown() {
  // A pool that never had a job stays without workers; one being started
  // by a first job is waited for, so that every started worker is stopped.
  std::call_once(m_started, [] {});
  m_stopping.store(true, std::memory_order_release);
  for (std::size_t i = 0; i < m_workers.size(); ++i) {
    m_queue.Push(Job_s{nullptr, 3, blankJob, nullptr, nullptr, "BlankJob"});
  }
  for (ThreadHandle_t thread : m_workers) waitForThread(thread);
  m_workers.clear();
}

JobManager_c::~JobManager_c() {
  // Workers that were never stopped are stopped now, so that none of them
  // outlives the queue.
  if (!m_workers.empty()) Shutdown();
}

}  // namespace qvl
