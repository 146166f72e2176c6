// The job queue of the job manager: a heap of job records ordered by
// priority, and a counting gate (jobs in the heap minus sleeping workers) so
// that a worker sleeps only while the heap is empty and adding a job to a
// busy pool makes no system call.
#pragma once

#include <atomic>
#include <vector>

#include "engine/core/thread/JobCounter.h"
#include "engine/core/thread/Semaphore.h"
#include "engine/core/thread/SpinLock.h"

namespace qvl {

struct Job_s {
  JobCounter_c* counter;
  int priority;
  JobFunction_t function;
  void* user1;
  void* user2;
  const char* name;
};

class JobQueue_c {
 public:
  JobQueue_c() : m_wake(0) {}
  virtual ~JobQueue_c() = default;
  JobQueue_c(const JobQueue_c&) = delete;
  JobQueue_c& operator=(const JobQueue_c&) = delete;

  // Counts the job on its counter, queues it and wakes a sleeping worker.
  // When the wake-up fails and no worker has taken the job yet, it is taken
  // out again and uncounted: false, the job will not run. Otherwise true.
  bool Push(const Job_s& job);
  // Takes the job of the highest priority, sleeping while there is none.
  Job_s Pop();

  // Jobs in the heap minus the workers sleeping on it.
  int GetAvailable() const { return m_available.load(std::memory_order_acquire); }
  int GetQueuedCount();

 protected:
  // Wakes one sleeping worker; false when the system refuses.
  virtual bool Wake() { return m_wake.Signal(); }

 private:
  // Turns of watching the gate before a worker sleeps.
  static constexpr int kSpinsBeforeSleep = 4000;

  // Takes one job from the gate when there is one, without sleeping.
  bool TryClaim();
  // Removes the record from the heap; false when a worker took it already.
  bool TakeBack(const Job_s& job);

  std::atomic<int> m_available{0};
  Semaphore_c m_wake;
  SpinLock_c m_lock;
  std::vector<Job_s> m_heap;
};

}  // namespace qvl
