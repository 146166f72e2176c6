#include "engine/core/thread/JobQueue.h"

#include <algorithm>

#include "platform/os/SpinLock.h"

namespace qvl {

namespace {

bool lowerPriority(const Job_s& a, const Job_s& b) {
  return a.priority < b.priority;
}

bool sameJob(const Job_s& a, const Job_s& b) {
  return a.counter == b.counter && a.priority == b.priority && a.function == b.function &&
         a.user1 == b.user1 && a.user2 == b.user2 && a.name == b.name;
}

}  // namespace

bool JobQueue_c::Push(const Job_s& job) {
  if (job.counter) job.counter->JobAdded();
  {
    SpinLockGuard_c hold(m_lock);
    m_heap.push_back(job);
    std::push_heap(m_heap.begin(), m_heap.end(), lowerPriority);
  }
  if (m_available.fetch_add(1, std::memory_order_acq_rel) >= 0) return true;
  if (Wake()) return true;
  // No worker was woken for the job. Unless a worker already took it, it is
  // withdrawn, so that it neither waits in the heap nor counts twice.
  if (!TakeBack(job)) return true;
  if (job.counter) job.counter->JobDone();
  return false;
}

bool JobQueue_c::TakeBack(const Job_s& job) {
  SpinLockGuard_c hold(m_lock);
  auto found = std::find_if(m_heap.begin(), m_heap.end(),
                            [&job](const Job_s& queued) { return sameJob(queued, job); });
  if (found == m_heap.end()) return false;
  m_heap.erase(found);
  std::make_heap(m_heap.begin(), m_heap.end(), lowerPriority);
  m_available.fetch_sub(1, std::memory_order_acq_rel);
  return true;
}

bool JobQueue_c::TryClaim() {
  int available = m_available.load(std::memory_order_acquire);
  while (available > 0) {
    if (m_available.compare_exchange_weak(available, available - 1, std::memory_order_acq_rel)) {
      return true;
    }
  }
  return false;
}

Job_s JobQueue_c::Pop() {
  // A worker that finds the heap empty watches it a little before it goes to
  // sleep, so that a steady stream of jobs costs no wake-ups.
  bool claimed = false;
  for (int spin = 0; spin < kSpinsBeforeSleep && !claimed; ++spin) {
    claimed = TryClaim();
    if (!claimed) os::cpuRelax();
  }
  if (!claimed && m_available.fetch_sub(1, std::memory_order_acq_rel) <= 0) {
    m_wake.Wait(kInfinite);
  }
  SpinLockGuard_c hold(m_lock);
  std::pop_heap(m_heap.begin(), m_heap.end(), lowerPriority);
  Job_s job = m_heap.back();
  m_heap.pop_back();
  return job;
}

int JobQueue_c::GetQueuedCount() {
  SpinLockGuard_c hold(m_lock);
  return static_cast<int>(m_heap.size());
}

}  // namespace qvl
