// The job manager: a pool of at most eight worker threads that take jobs
// from one priority queue. The workers start when the first job is queued,
// so that a program that queues none does not pay for them at start-up.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/thread/EngineSystem.h"
#include "engine/core/thread/JobCounter.h"
#include "engine/core/thread/JobQueue.h"
#include "engine/core/thread/Thread.h"

namespace qvl {

class JobManager_c : public TEngineSystem_c<JobManager_c> {
 public:
  static constexpr int kMaxWorkers = 8;

  // Makes a pool of min(multiplier x processors, 8) workers and registers the
  // manager with the engine (without a per-frame update).
  static JobManager_c* Create(int multiplier);
  // The same with a pool of the given size (at most 8).
  static JobManager_c* CreateWithWorkers(int workerCount);
  // The pool size for a multiplier and a number of processors.
  static int WorkerCountFor(int multiplier, int processors);

  // Queues function(user1, user2); the counter, when given, counts the job
  // until it has run. False only when the job could not be handed to a
  // worker (it will then not run). The first job starts the workers.
  bool AddJob(int priority, JobFunction_t function, void* user1, void* user2, JobCounter_c* counter,
              const char* name);

  // Ends every worker after at most one further job each; jobs still queued
  // then never run. Workers not started yet never start.
  void Shutdown() override;
  ~JobManager_c() override;

  int GetWorkerCount() const { return m_workerCount; }
  // Jobs waiting in the queue.
  int GetQueuedCount() { return m_queue.GetQueuedCount(); }

 private:
  explicit JobManager_c(int workerCount);
  static void WorkerEntry(void* argument);
  void WorkerLoop();
  void StartWorkers();

  JobQueue_c m_queue;
  // Done once the workers were started, or once the manager stopped first;
  // m_workers is written only then.
  std::once_flag m_started;
  std::vector<ThreadHandle_t> m_workers;
  std::atomic<bool> m_stopping{false};
  int m_workerCount;
};

}  // namespace qvl
