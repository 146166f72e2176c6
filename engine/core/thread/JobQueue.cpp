#include "engine/core/thread/JobQueue.h"

#include <algorithm>

#include "engine/core/thread/Thread.h"
#include "platform/os/SpinLock.h"

namespace qvl {

namespace {

bool sameJob(const Job_s& a, const Job_s& b) {
  return a.counter == b.counter && a.priority == b.priority && a.function == b.function &&
         a.user1 == b.user1 && a.user2 == b.user2 && a.name == b.name;
}

}  // namespace

JobQueue_c::JobQueue_c(int laneCount)
    : m_lanes(new Lane_s[std::max(laneCount, 1)]), m_laneCount(std::max(laneCount, 1)), m_wake(0) {}

int JobQueue_c::PushTarget() {
  const int worker = getCurrentWorkerIndex();
  if (worker >= 1 && worker <= m_laneCount) return worker - 1;
  // Any other thread spreads its jobs over the lanes; the turn is its own,
  // so that adding threads share no counter.
  thread_local unsigned turn = 0;
  return static_cast<int>(turn++ % static_cast<unsigned>(m_laneCount));
}

void JobQueue_c::PublishTop(Lane_s& lane) {
  std::int64_t top = kEmpty;
  for (const Level_s& level : lane.levels) {
    if (!level.IsEmpty()) {
      top = level.priority;
      break;
    }
  }
  // Workers looking for work read every top; a top that stays as it was is
  // not written, so their copies of its line stay valid.
  if (lane.top.load(std::memory_order_relaxed) != top) {
    lane.top.store(top, std::memory_order_relaxed);
  }
}

bool JobQueue_c::Push(const Job_s& job) {
  if (job.counter) job.counter->JobAdded();
  Lane_s& lane = m_lanes[PushTarget()];
  lane.lock.Lock();
  auto level = std::find_if(lane.levels.begin(), lane.levels.end(),
                            [&job](const Level_s& l) { return l.priority <= job.priority; });
  if (level == lane.levels.end() || level->priority != job.priority) {
    level = lane.levels.insert(level, Level_s{job.priority, {}});
  }
  level->jobs.push_back(job);
  PublishTop(lane);
  // Read under the lane's lock: a worker about to sleep counts itself before
  // it looks into every lane under its lock, so either it finds this job or
  // this thread finds it counted.
  const bool sleeperSeen = m_sleeping.load(std::memory_order_relaxed) > 0;
  lane.lock.Unlock();
  if (!sleeperSeen || !ClaimSleeper()) return true;
  if (Wake()) return true;
  // No worker was woken for the job: the worker still sleeps uncalled and,
  // unless a worker already took the job, it is withdrawn, so that it
  // neither waits in the lane nor counts twice.
  m_sleeping.fetch_add(1, std::memory_order_acq_rel);
  if (!TakeBack(lane, job)) return true;
  if (job.counter) job.counter->JobDone();
  return false;
}

bool JobQueue_c::ClaimSleeper() {
  int sleeping = m_sleeping.load(std::memory_order_relaxed);
  while (sleeping > 0) {
    if (m_sleeping.compare_exchange_weak(sleeping, sleeping - 1, std::memory_order_acq_rel)) {
      return true;
    }
  }
  return false;
}

bool JobQueue_c::TakeBack(Lane_s& lane, const Job_s& job) {
  SpinLockGuard_c hold(lane.lock);
  for (Level_s& level : lane.levels) {
    auto first = level.jobs.begin() + static_cast<std::ptrdiff_t>(level.next);
    auto found = std::find_if(first, level.jobs.end(),
                              [&job](const Job_s& queued) { return sameJob(queued, job); });
    if (found == level.jobs.end()) continue;
    level.jobs.erase(found);
    PublishTop(lane);
    return true;
  }
  return false;
}

bool JobQueue_c::TryTake(int home, Job_s* job) {
  for (;;) {
    int best = -1;
    std::int64_t bestPriority = kEmpty;
    for (int step = 0; step < m_laneCount; ++step) {
      const int at = (home + step) % m_laneCount;
      const std::int64_t top = m_lanes[at].top.load(std::memory_order_relaxed);
      if (top > bestPriority) {
        best = at;
        bestPriority = top;
      }
    }
    if (best < 0) return false;
    Lane_s& lane = m_lanes[best];
    SpinLockGuard_c hold(lane.lock);
    // Another worker may have emptied the lane since it was looked at.
    auto level = std::find_if(lane.levels.begin(), lane.levels.end(),
                              [](const Level_s& l) { return !l.IsEmpty(); });
    if (level == lane.levels.end()) continue;
    *job = level->jobs[level->next++];
    if (level->IsEmpty()) {
      level->jobs.clear();
      level->next = 0;
    } else if (level->next > 64 && level->next * 2 > level->jobs.size()) {
      // The taken front is dropped once it is the larger part, so a lane
      // that never runs empty does not grow without bound.
      level->jobs.erase(level->jobs.begin(),
                        level->jobs.begin() + static_cast<std::ptrdiff_t>(level->next));
      level->next = 0;
    }
    PublishTop(lane);
    return true;
  }
}

Job_s JobQueue_c::Pop(int home) {
  home = std::clamp(home, 0, m_laneCount - 1);
  Job_s job;
  for (;;) {
    // A worker that finds no job watches the lanes a little before it goes
    // to sleep, so that a steady stream of jobs costs no wake-ups.
    for (int spin = 1; spin <= kSpinsBeforeSleep; ++spin) {
      if (TryTake(home, &job)) return job;
      if (spin % kSpinsBetweenYields == 0) {
        os::yieldThread();
      } else {
        os::cpuRelax();
      }
    }
    m_sleeping.fetch_add(1, std::memory_order_acq_rel);
    if (GetQueuedCount() > 0) {
      // A job came after all. Unless a wake-up has already been sent for
      // this worker, it takes itself off the count; otherwise it takes the
      // wake-up, so that none is left over for a later sleep.
      if (!ClaimSleeper()) m_wake.Wait(kInfinite);
      continue;
    }
    m_wake.Wait(kInfinite);
  }
}

int JobQueue_c::GetQueuedCount() {
  int queued = 0;
  for (int i = 0; i < m_laneCount; ++i) {
    SpinLockGuard_c hold(m_lanes[i].lock);
    for (const Level_s& level : m_lanes[i].levels) {
      queued += static_cast<int>(level.jobs.size() - level.next);
    }
  }
  return queued;
}

}  // namespace qvl
