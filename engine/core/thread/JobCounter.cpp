#include "engine/core/thread/JobCounter.h"

#include "engine/core/thread/JobManager.h"
#include "platform/os/SpinLock.h"

namespace qvl {

namespace {
constexpr std::uint32_t kWaitSliceMs = 5000;
// Turns of watching the count before a waiting thread sleeps: a group that
// is about to finish costs no sleep and wake-up.
constexpr int kSpinsBeforeSleep = 4000;
}

bool JobCounter_c::IsBusy() {
  SpinLockGuard_c hold(m_lock);
  return m_pending.load(std::memory_order_relaxed) > 0;
}

void JobCounter_c::Wait() {
  WaitUntilDone(kInfinite);
}

bool JobCounter_c::WaitFor(int milliseconds) {
  return WaitUntilDone(milliseconds < 0 ? 0u : static_cast<std::uint32_t>(milliseconds));
}

bool JobCounter_c::WaitUntilDone(std::uint32_t limitMilliseconds) {
  m_waitedFor.store(true, std::memory_order_relaxed);
  const bool done = WaitForGroup(limitMilliseconds);
  m_waitedFor.store(false, std::memory_order_relaxed);
  return done;
}

bool JobCounter_c::WaitForGroup(std::uint32_t limitMilliseconds) {
  if (limitMilliseconds > 0) {
    for (int spin = 0; spin < kSpinsBeforeSleep; ++spin) {
      if (m_pending.load(std::memory_order_acquire) <= 0) break;
      os::cpuRelax();
    }
  }
  Semaphore_c done(0);
  {
    SpinLockGuard_c hold(m_lock);
    if (m_pending.load(std::memory_order_relaxed) <= 0) return true;
    m_waiter = &done;
  }
  if (limitMilliseconds == kInfinite) {
    done.Wait(kWaitSliceMs);
    return true;
  }
  if (waitOnHandle(done, limitMilliseconds)) return true;
  bool claimed;
  {
    SpinLockGuard_c hold(m_lock);
    // The last worker takes the waiter out under the lock before it signals.
    claimed = m_waiter != &done;
    if (!claimed) m_waiter = nullptr;
  }
  if (!claimed) return false;
  done.Wait(kWaitSliceMs);
  return true;
}

void JobCounter_c::SetFollowUp(int priority, JobFunction_t function, void* user1, void* user2,
                               const char* name, JobCounter_c* next) {
  if (next) next->JobAdded();
  SpinLockGuard_c hold(m_lock);
  m_followUp = FollowUp_s{priority, function, user1, user2, name, next};
}

void JobCounter_c::JobAdded() {
  m_pending.fetch_add(1, std::memory_order_relaxed);
}

void JobCounter_c::JobsDone(int count) {
  int pending = m_pending.load(std::memory_order_relaxed);
  while (pending > count) {
    // Not the last jobs of the group: after this step the counter is not
    // touched again, since its owner may free it once the group is done.
    if (m_pending.compare_exchange_weak(pending, pending - count, std::memory_order_acq_rel)) {
      return;
    }
  }

  // Possibly the last job. The step to zero, the waiter and the follow-up
  // are taken together under the lock; after it the counter is not touched.
  Semaphore_c* waiter = nullptr;
  FollowUp_s followUp;
  m_lock.Lock();
  if (m_pending.fetch_sub(count, std::memory_order_acq_rel) == count) {
    waiter = m_waiter;
    m_waiter = nullptr;
    followUp = m_followUp;
    m_followUp = FollowUp_s{};
  }
  m_lock.Unlock();

  // The next counter has been held since the follow-up was set, so nobody
  // waiting on it returns before the follow-up has run.
  if (followUp.function) {
    if (JobManager_c* jobs = JobManager_c::GetInstance()) {
      jobs->AddJob(followUp.priority, followUp.function, followUp.user1, followUp.user2,
                   followUp.next, followUp.name);
    } else {
      // Without a pool the follow-up runs here rather than being lost.
      followUp.function(followUp.user1, followUp.user2);
    }
    if (followUp.next) followUp.next->JobDone();
  }
  if (waiter) waiter->Signal();
}

}  // namespace qvl
