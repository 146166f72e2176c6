// Counts the jobs of one group: a thread can wait until all of them have
// run, and a follow-up job can be queued behind them.
#pragma once

#include <atomic>

#include "engine/core/thread/Semaphore.h"
#include "engine/core/thread/SpinLock.h"

namespace qvl {

using JobFunction_t = void (*)(void* user1, void* user2);

class JobCounter_c {
 public:
  JobCounter_c() = default;
  JobCounter_c(const JobCounter_c&) = delete;
  JobCounter_c& operator=(const JobCounter_c&) = delete;

  // True while jobs of the group are queued or running.
  bool IsBusy();
  // Waits until no job of the group is left. One thread at a time may wait;
  // once it returns no worker touches the counter any more, so it may be
  // destroyed.
  void Wait();
  // Waits at most the milliseconds; false on time-out (the counter stays as it
  // was).
  bool WaitFor(int milliseconds);

  // Queues the job behind the group: when the group's last job has run, the
  // follow-up is added with next as its counter. next (when given) stays busy
  // from now until the follow-up has run. Set it before the group can finish.
  void SetFollowUp(int priority, JobFunction_t function, void* user1, void* user2, const char* name,
                   JobCounter_c* next);

  // True while a thread waits for the group: a worker holding jobs of the
  // group not yet reported then reports them at once.
  bool IsWaitedFor() const { return m_waitedFor.load(std::memory_order_relaxed); }

  // Counts one more job of the group (called when the job is queued).
  void JobAdded();
  // Called after each job of the group has run.
  void JobDone() { JobsDone(1); }
  // Called once for several jobs of the group that have run.
  void JobsDone(int count);

 private:
  // Waits for the group, at most the limit (kInfinite: without one, writing
  // a warning every 5 s); false when the limit ran out.
  bool WaitUntilDone(std::uint32_t limitMilliseconds);
  // The same without marking the counter as waited for.
  bool WaitForGroup(std::uint32_t limitMilliseconds);

  std::atomic<int> m_pending{0};
  // Guards the step to zero, the waiter and the follow-up against a thread
  // that starts or ends a wait, so that the last worker and the waiter agree
  // who signals and the counter is never reset behind a job's back.
  SpinLock_c m_lock;
  Semaphore_c* m_waiter = nullptr;
  // The job queued behind the group, with next as its counter.
  struct FollowUp_s {
    int priority = 0;
    JobFunction_t function = nullptr;
    void* user1 = nullptr;
    void* user2 = nullptr;
    const char* name = nullptr;
    JobCounter_c* next = nullptr;
  };
  FollowUp_s m_followUp;
  // On a line of its own: workers read it while the adding thread counts
  // jobs on the line of the pending count.
  alignas(64) std::atomic<bool> m_waitedFor{false};
};

}  // namespace qvl
