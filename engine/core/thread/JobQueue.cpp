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

// For each lane, the count of jobs taken from it that the calling thread
// last saw, and the thread's looks in a row since then at which the lane
// held jobs (at most 255): the looks for which its front job has waited.
thread_local std::uint32_t t_takenSeen[JobQueue_c::kMaxLanes] = {};
thread_local std::uint8_t t_frontLooks[JobQueue_c::kMaxLanes] = {};
// The same for each worker's batch: the count of jobs filled into it last
// seen, and the looks in a row since then.
thread_local std::uint64_t t_batchFilledSeen[JobQueue_c::kMaxLanes] = {};
thread_local std::uint8_t t_batchLooks[JobQueue_c::kMaxLanes] = {};
// Set while the calling worker has been woken for a job and has not taken
// one yet.
thread_local bool t_called = false;
// The lane a thread that is not a worker adds its jobs to, its own so that
// adding threads share no counter: it keeps to one lane while that lane's
// worker keeps up, and moves on once jobs back up there.
thread_local unsigned t_pushTurn = 0;

}  // namespace

JobQueue_c::JobQueue_c(int laneCount)
    : m_lanes(new Lane_s[std::clamp(laneCount, 1, kMaxLanes)]),
      m_batches(new Batch_s[std::clamp(laneCount, 1, kMaxLanes)]),
      m_laneCount(std::clamp(laneCount, 1, kMaxLanes)),
      m_wake(0) {}

int JobQueue_c::PushTarget() {
  const int worker = getCurrentWorkerIndex();
  if (worker >= 1 && worker <= m_laneCount) return worker - 1;
  return static_cast<int>(t_pushTurn % static_cast<unsigned>(m_laneCount));
}

void JobQueue_c::Grow(Lane_s& lane) {
  const std::uint32_t capacity = lane.capacity == 0 ? kFirstCapacity : lane.capacity * 2;
  std::unique_ptr<Job_s[]> ring(new Job_s[capacity]);
  for (std::uint32_t i = 0; i < lane.count; ++i) ring[i] = lane.At(i);
  lane.ring = std::move(ring);
  lane.capacity = capacity;
  lane.first = 0;
}

void JobQueue_c::Insert(Lane_s& lane, const Job_s& job) {
  if (lane.count == lane.capacity) Grow(lane);
  // Jobs of a lower priority move back one place to make room.
  std::uint32_t at = lane.count;
  for (; at > 0 && lane.At(at - 1).priority < job.priority; --at) lane.At(at) = lane.At(at - 1);
  lane.At(at) = job;
  ++lane.count;
}

void JobQueue_c::Append(Lane_s& lane, const Job_s& job) {
  if (lane.inboxCount == lane.inboxCapacity) {
    const std::uint32_t capacity = lane.inboxCapacity == 0 ? kFirstCapacity : lane.inboxCapacity * 2;
    std::unique_ptr<Job_s[]> inbox(new Job_s[capacity]);
    std::copy(lane.inbox.get(), lane.inbox.get() + lane.inboxCount, inbox.get());
    lane.inbox = std::move(inbox);
    lane.inboxCapacity = capacity;
  }
  lane.inbox[lane.inboxCount++] = job;
  // The places ahead were last read by the worker that took the previous
  // inbox: they are asked for now, so that writing them later does not wait.
  if (lane.inboxCount + 2 < lane.inboxCapacity) __builtin_prefetch(&lane.inbox[lane.inboxCount + 2], 1);
  if (lane.inboxLow == kEmpty || job.priority < lane.inboxLow) lane.inboxLow = job.priority;
  // Written only when it changes, like the ring's top.
  if (job.priority > lane.inboxTop.load(std::memory_order_relaxed)) {
    lane.inboxTop.store(job.priority, std::memory_order_relaxed);
  }
}

void JobQueue_c::TakeInbox(Lane_s& lane) {
  std::uint32_t count;
  std::uint32_t capacity;
  bool onePriority;
  std::unique_ptr<Job_s[]> jobs;
  // A held inbox is being added to. Waiting for it would keep its line from
  // the adding thread, so the worker waits only when the inbox holds a
  // higher priority than the ring's front; otherwise it takes from the ring,
  // or, with the ring empty, looks again later.
  if (!lane.inboxLock.TryLock()) {
    const std::int64_t front = lane.count > 0 ? lane.At(0).priority : kEmpty;
    if (front == kEmpty || lane.inboxTop.load(std::memory_order_relaxed) <= front) return;
    lane.inboxLock.Lock();
  }
  count = lane.inboxCount;
  if (count == 0) {
    lane.inboxLock.Unlock();
    return;
  }
  onePriority = lane.inboxLow == lane.inboxTop.load(std::memory_order_relaxed);
  jobs = std::move(lane.inbox);
  capacity = lane.inboxCapacity;
  lane.inbox = std::move(lane.spare);
  lane.inboxCapacity = lane.spareCapacity;
  lane.inboxCount = 0;
  lane.inboxLow = kEmpty;
  lane.inboxTop.store(kEmpty, std::memory_order_relaxed);
  lane.inboxLock.Unlock();
  if (lane.count == 0 && onePriority) {
    // The inbox's jobs are in order already: its array becomes the ring.
    lane.spare = std::move(lane.ring);
    lane.spareCapacity = lane.capacity;
    lane.ring = std::move(jobs);
    lane.capacity = capacity;
    lane.first = 0;
    lane.count = count;
  } else {
    for (std::uint32_t i = 0; i < count; ++i) Insert(lane, jobs[i]);
    lane.spare = std::move(jobs);
    lane.spareCapacity = capacity;
  }
  PublishTop(lane);
}

void JobQueue_c::PublishTop(Lane_s& lane) {
  const std::int64_t top = lane.count > 0 ? lane.At(0).priority : kEmpty;
  // Workers looking for work read every top; a top that stays as it was is
  // not written, so that adding a job to a lane that holds jobs leaves their
  // copies of its line valid.
  if (lane.top.load(std::memory_order_relaxed) != top) {
    lane.top.store(top, std::memory_order_relaxed);
  }
}

bool JobQueue_c::Push(const Job_s& job) {
  Lane_s& lane = m_lanes[PushTarget()];
  // The inbox's line is most likely with the worker that took the last jobs:
  // it is asked for while the job is counted.
  __builtin_prefetch(&lane.inboxLock, 1);
  if (job.counter) job.counter->JobAdded();
  lane.inboxLock.Lock();
  Append(lane, job);
  if (lane.inboxCount >= kBacklog) ++t_pushTurn;
  // Read under the inbox's lock: a worker about to sleep counts itself
  // before it looks into every inbox under its lock, so either it finds this
  // job or this thread finds it counted.
  const bool sleeperSeen = m_sleeping.load(std::memory_order_relaxed) > 0;
  lane.inboxLock.Unlock();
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
  {
    SpinLockGuard_c hold(lane.inboxLock);
    Job_s* end = lane.inbox.get() + lane.inboxCount;
    Job_s* at = std::find_if(lane.inbox.get(), end, [&job](const Job_s& j) { return sameJob(j, job); });
    if (at != end) {
      std::copy(at + 1, end, at);
      --lane.inboxCount;
      std::int64_t top = kEmpty;
      std::int64_t low = kEmpty;
      for (std::uint32_t i = 0; i < lane.inboxCount; ++i) {
        top = std::max<std::int64_t>(top, lane.inbox[i].priority);
        if (low == kEmpty || lane.inbox[i].priority < low) low = lane.inbox[i].priority;
      }
      lane.inboxLow = low;
      lane.inboxTop.store(top, std::memory_order_relaxed);
      return true;
    }
  }
  // Not in the inbox: a worker moving it on holds the lane's lock until it
  // is in the ring or taken.
  SpinLockGuard_c hold(lane.lock);
  std::uint32_t at = 0;
  while (at < lane.count && !sameJob(lane.At(at), job)) ++at;
  if (at == lane.count) return false;
  for (; at + 1 < lane.count; ++at) lane.At(at) = lane.At(at + 1);
  --lane.count;
  PublishTop(lane);
  return true;
}

void JobQueue_c::TakeFront(Lane_s& lane, Batch_s* fill, Job_s* job) {
  *job = lane.At(0);
  std::uint32_t moved = 1;
  if (fill) {
    const std::uint64_t filled = fill->filled.load(std::memory_order_relaxed);
    std::uint32_t extra = 0;
    for (; extra < kBatchSize && moved < lane.count && lane.At(moved).priority == job->priority;
         ++extra, ++moved) {
      const Job_s& next = lane.At(moved);
      Batch_s::Slot_s& slot = fill->slots[(filled + extra) % kBatchSize];
      slot.counter.store(next.counter, std::memory_order_relaxed);
      slot.function.store(next.function, std::memory_order_relaxed);
      slot.user1.store(next.user1, std::memory_order_relaxed);
      slot.user2.store(next.user2, std::memory_order_relaxed);
      slot.name.store(next.name, std::memory_order_relaxed);
    }
    if (extra > 0) {
      fill->priority.store(job->priority, std::memory_order_relaxed);
      fill->filled.store(filled + extra, std::memory_order_release);
    }
  }
  lane.first = (lane.first + moved) & (lane.capacity - 1);
  lane.count -= moved;
  lane.taken.store(lane.taken.load(std::memory_order_relaxed) + moved, std::memory_order_relaxed);
  PublishTop(lane);
}

bool JobQueue_c::TakeFromBatch(Batch_s& batch, Job_s* job) {
  std::uint64_t at = batch.taken.load(std::memory_order_acquire);
  if (at >= batch.filled.load(std::memory_order_acquire)) return false;
  const Batch_s::Slot_s& slot = batch.slots[at % kBatchSize];
  const Job_s read{slot.counter.load(std::memory_order_relaxed),
                   static_cast<int>(batch.priority.load(std::memory_order_relaxed)),
                   slot.function.load(std::memory_order_relaxed),
                   slot.user1.load(std::memory_order_relaxed),
                   slot.user2.load(std::memory_order_relaxed),
                   slot.name.load(std::memory_order_relaxed)};
  // The claim also releases the read: the owner fills the place again only
  // after it has seen the claim.
  if (!batch.taken.compare_exchange_strong(at, at + 1, std::memory_order_acq_rel)) return false;
  *job = read;
  return true;
}

bool JobQueue_c::TakeFromOtherBatch(int home, Job_s* job) {
  int best = -1;
  std::int64_t bestPriority = kEmpty;
  for (int step = 1; step < m_laneCount; ++step) {
    const int at = (home + step) % m_laneCount;
    Batch_s& batch = m_batches[at];
    // A batch that its owner keeps filling is left to it: its count taken,
    // which the owner writes with each job, is not even read.
    const std::uint64_t filled = batch.filled.load(std::memory_order_acquire);
    std::uint8_t& looks = t_batchLooks[at];
    if (filled != t_batchFilledSeen[at]) {
      t_batchFilledSeen[at] = filled;
      looks = 1;
    } else {
      looks = static_cast<std::uint8_t>(std::min(looks + 1, 255));
    }
    if (!t_called && looks < kLooksBeforeTakingOthers) continue;
    if (batch.taken.load(std::memory_order_relaxed) >= filled) continue;
    const std::int64_t priority = batch.priority.load(std::memory_order_relaxed);
    if (priority > bestPriority) {
      best = at;
      bestPriority = priority;
    }
  }
  if (best < 0 || !TakeFromBatch(m_batches[best], job)) return false;
  t_called = false;
  return true;
}

bool JobQueue_c::TryTake(int home, Job_s* job) {
  Batch_s& mine = m_batches[home];
  for (;;) {
    int best = -1;
    std::int64_t bestPriority = kEmpty;
    for (int step = 0; step < m_laneCount; ++step) {
      const int at = (home + step) % m_laneCount;
      const std::int64_t top = m_lanes[at].Top();
      std::uint8_t& looks = t_frontLooks[at];
      const std::uint32_t taken = m_lanes[at].taken.load(std::memory_order_relaxed);
      if (top == kEmpty) {
        looks = 0;
      } else if (taken != t_takenSeen[at]) {
        t_takenSeen[at] = taken;
        looks = 1;
      } else {
        looks = static_cast<std::uint8_t>(std::min(looks + 1, 255));
      }
      if (top > bestPriority) {
        best = at;
        bestPriority = top;
      }
    }
    // The batch's jobs were queued before any of their priority now in a
    // lane, so among equals they come first.
    const bool batched = !mine.IsEmpty();
    if (batched && mine.priority.load(std::memory_order_relaxed) >= bestPriority) {
      if (TakeFromBatch(mine, job)) {
        t_called = false;
        return true;
      }
      continue;
    }
    if (best < 0) return TakeFromOtherBatch(home, job);
    if (best != home && !t_called && t_frontLooks[best] < kLooksBeforeTakingOthers) return false;
    // Jobs only in its own lane's inbox are left a few looks, so that a
    // worker keeping up with the thread adding them does not take them one
    // or two at a time and fight that thread for the inbox's lock.
    if (best == home && !t_called && m_lanes[home].top.load(std::memory_order_relaxed) == kEmpty &&
        t_frontLooks[home] < kLooksBeforeTakingInbox) {
      return false;
    }
    Lane_s& lane = m_lanes[best];
    // Taking the lane's last job changes its top: that line is asked for
    // together with the lock's.
    __builtin_prefetch(&lane.top, 1);
    // A held lane is being taken from: rather than queue for its lock behind
    // the other workers that saw the same job, the caller looks again later.
    if (!lane.lock.TryLock()) return false;
    TakeInbox(lane);
    // Another worker may have emptied the lane since it was looked at.
    const bool taken = lane.count > 0;
    if (taken) TakeFront(lane, batched ? nullptr : &mine, job);
    lane.lock.Unlock();
    if (!taken) return false;
    t_called = false;
    return true;
  }
}

bool JobQueue_c::TryPopSoon(int home, Job_s* job, const JobCounter_c& unreported) {
  for (int spin = 0; spin < kSpinsForSoon && !unreported.IsWaitedFor(); ++spin) {
    os::cpuRelax();
    if (TryTake(home, job)) return true;
  }
  return false;
}

Job_s JobQueue_c::Pop(int home) {
  home = std::clamp(home, 0, m_laneCount - 1);
  Job_s job;
  for (;;) {
    // A worker that finds no job watches the lanes a little before it goes
    // to sleep, so that a steady stream of jobs costs no wake-ups. It looks
    // less and less often, so that idle workers do not keep fetching the
    // lines the threads adding and taking jobs write.
    int pauses = 1;
    int paused = 0;
    for (int look = 1; paused < kPausesBeforeSleep; ++look) {
      if (TryTake(home, &job)) return job;
      if (look % kLooksBetweenYields == 0) {
        os::yieldThread();
        continue;
      }
      for (int i = 0; i < pauses; ++i) os::cpuRelax();
      paused += pauses;
      pauses = std::min(pauses * 2, kMostPausesBetweenLooks);
    }
    m_sleeping.fetch_add(1, std::memory_order_acq_rel);
    // The tops and the batches' counts, read without a lock, show most
    // often that jobs wait; the lanes are looked into under their locks
    // only when they seem empty.
    if (SeemsBusy() || GetQueuedCount() > 0) {
      // A job came after all. Unless a wake-up has already been sent for
      // this worker, it takes itself off the count; otherwise it takes the
      // wake-up, so that none is left over for a later sleep.
      if (!ClaimSleeper()) {
        m_wake.Wait(kInfinite);
        t_called = true;
      }
      continue;
    }
    m_wake.Wait(kInfinite);
    t_called = true;
  }
}

bool JobQueue_c::SeemsBusy() const {
  for (int i = 0; i < m_laneCount; ++i) {
    if (m_lanes[i].Top() != kEmpty || !m_batches[i].IsEmpty()) return true;
  }
  return false;
}

int JobQueue_c::GetQueuedCount() {
  int queued = 0;
  for (int i = 0; i < m_laneCount; ++i) {
    // The inbox first: a job moved on from it after it was looked at is in
    // the ring by the time the lane's lock is had.
    {
      SpinLockGuard_c hold(m_lanes[i].inboxLock);
      queued += static_cast<int>(m_lanes[i].inboxCount);
    }
    SpinLockGuard_c hold(m_lanes[i].lock);
    queued += static_cast<int>(m_lanes[i].count);
  }
  // Read after the lanes: a job moved from a lane into a batch after the
  // lane was looked at is in the batch by now.
  for (int i = 0; i < m_laneCount; ++i) {
    const std::uint64_t filled = m_batches[i].filled.load(std::memory_order_acquire);
    const std::uint64_t taken = m_batches[i].taken.load(std::memory_order_acquire);
    if (filled > taken) queued += static_cast<int>(filled - taken);
  }
  return queued;
}

}  // namespace qvl
