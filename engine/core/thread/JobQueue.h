// The job queue of the job manager: job records ordered by priority, kept in
// one lane per worker so that the workers and the threads adding jobs do not
// all meet on one lock, and a count of sleeping workers not yet called, so
// that adding a job to a busy pool makes no system call and every wake-up
// sent has a worker to take it.
//
// A worker always takes the job of the highest priority it can see across
// every lane, its own lane first among equals. A job in another worker's
// lane is left to that worker while it keeps taking the lane's jobs, so that
// idle workers do not fall on the jobs of a worker that keeps up with them
// and fight the thread adding them for the lane: the job is taken once it
// has stayed at the lane's front for a few looks in a row, or at once by a
// worker that a wake-up called.
// Within a lane, jobs of one priority come out in the order they were added.
//
// A worker that takes a job from a lane takes the jobs of the same priority
// behind it too (up to a batch), so that a worker keeping up with a thread
// that adds jobs takes the lane's lock once per batch rather than per job.
// The batch stays in sight: the worker runs it in order while no higher
// priority waits, and an idle worker takes from it once it has stood still
// for a few looks, so that a worker held by a long job holds no other job.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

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
  static constexpr int kMaxLanes = 64;

  // One lane per worker; at least one, at most kMaxLanes.
  explicit JobQueue_c(int laneCount = 1);
  virtual ~JobQueue_c() = default;
  JobQueue_c(const JobQueue_c&) = delete;
  JobQueue_c& operator=(const JobQueue_c&) = delete;

  // Counts the job on its counter, queues it and wakes a sleeping worker.
  // When the wake-up fails and no worker has taken the job yet, it is taken
  // out again and uncounted: false, the job will not run. Otherwise true.
  // A worker queues on its own lane, any other thread on each lane in turn.
  bool Push(const Job_s& job);
  // Takes the job of the highest priority, sleeping while there is none.
  // home is the caller's own lane (with its batch); one thread at a time
  // takes jobs for a lane.
  Job_s Pop(int home = 0);
  // The same without waiting; false when no job is queued.
  bool TryPop(int home, Job_s* job) { return TryTake(home, job); }
  // The same, looking again for a while (some tens of microseconds at most)
  // before it gives up; at once when a thread starts waiting for the
  // counter, whose jobs the caller has run and not yet reported.
  bool TryPopSoon(int home, Job_s* job, const JobCounter_c& unreported);

  // Workers sleeping until a job comes that no wake-up has been sent to.
  int GetSleepingCount() const { return m_sleeping.load(std::memory_order_acquire); }
  // Jobs in the lanes and the batches; looks into each lane under its lock.
  int GetQueuedCount();

 protected:
  // Wakes one sleeping worker; false when the system refuses.
  virtual bool Wake() { return m_wake.Signal(); }

 private:
  // Processor pauses (some tens of nanoseconds each) a worker without work
  // spends looking at the lanes before it sleeps, the most it makes between
  // two looks, and how many looks it makes between giving up its time slice,
  // so that on a busy machine a worker without work does not keep the
  // threads with work from running.
  static constexpr int kPausesBeforeSleep = 8000;
  static constexpr int kMostPausesBetweenLooks = 32;
  static constexpr int kLooksBetweenYields = 64;
  // Looks in a row at which a job must be at the front of another worker's
  // lane before a worker takes it.
  static constexpr int kLooksBeforeTakingOthers = 4;
  // Looks in a row at which jobs must wait in a worker's own lane's inbox,
  // with its ring empty, before the worker takes them.
  static constexpr int kLooksBeforeTakingInbox = 4;
  // Rounds of looking at the lanes in TryPopSoon.
  static constexpr int kSpinsForSoon = 1024;
  // The top priority of an empty lane.
  static constexpr std::int64_t kEmpty = INT64_MIN;
  // Jobs waiting in a lane's inbox from which a thread that is not a worker
  // moves its jobs on to the next lane.
  static constexpr std::uint32_t kBacklog = 64;
  // Jobs a lane's ring or inbox holds when it is first needed.
  static constexpr std::uint32_t kFirstCapacity = 64;
  // Jobs a worker takes from a lane at once, at most.
  static constexpr std::uint32_t kBatchSize = 16;

  // A lane keeps its jobs in two places. A thread adding a job appends it
  // to the lane's inbox, under a lock of its own. A worker taking jobs holds
  // the lane's lock and first moves the inbox into the lane's ring by
  // exchanging the inbox's array for an empty one, so that the threads
  // adding and the workers taking meet on a lock only for that exchange.
  // The ring keeps its jobs highest priority first and, within a priority,
  // oldest first; when it is empty and the inbox holds one priority only,
  // the two arrays change places instead. The tops of the ring and of the
  // inbox, which workers looking for work read without a lock, share a line
  // of their own and are written only when they change. Lines are kept
  // apart in pairs, since processors fetch a line's neighbour along with it.
  struct alignas(128) Lane_s {
    // The priority at the ring's front, and the highest in the inbox.
    std::atomic<std::int64_t> top{kEmpty};
    std::atomic<std::int64_t> inboxTop{kEmpty};
    // Jobs taken from the lane so far (counting round): a worker looking at
    // the lane sees from it whether the job at its front has changed.
    std::atomic<std::uint32_t> taken{0};
    alignas(128) SpinLock_c lock;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // A power of two, as every array's capacity; 0 until the first job.
    std::uint32_t capacity = 0;
    std::unique_ptr<Job_s[]> ring;
    // The empty array the next exchange puts in the inbox.
    std::uint32_t spareCapacity = 0;
    std::unique_ptr<Job_s[]> spare;
    alignas(128) SpinLock_c inboxLock;
    std::uint32_t inboxCount = 0;
    std::uint32_t inboxCapacity = 0;
    // The lowest priority in the inbox: all its jobs are of one priority
    // when it equals the inbox's top.
    std::int64_t inboxLow = kEmpty;
    std::unique_ptr<Job_s[]> inbox;

    Job_s& At(std::uint32_t index) { return ring[(first + index) & (capacity - 1)]; }
    // The highest priority the lane holds, as seen without its locks.
    std::int64_t Top() const {
      return std::max(top.load(std::memory_order_relaxed), inboxTop.load(std::memory_order_relaxed));
    }
  };

  // The jobs a worker took from a lane at once and has not run yet, all of
  // one priority. Positions count up for ever: those below taken have been
  // handed out, those from taken to filled wait. Only the owner fills it, and
  // only once it is empty; every taker (the owner too) reads a job before it
  // claims the job's position, so the job it claims is the one it read. The
  // fields are atomic because a taker that read a stale position may read a
  // job the owner is writing over (its claim then fails). The count taken,
  // which each claim writes, has a line of its own, so that other workers
  // watch the batch by the count filled, which changes once per batch.
  struct alignas(128) Batch_s {
    std::atomic<std::uint64_t> taken{0};
    alignas(128) std::atomic<std::uint64_t> filled{0};
    std::atomic<std::int64_t> priority{kEmpty};
    struct Slot_s {
      std::atomic<JobCounter_c*> counter{nullptr};
      std::atomic<JobFunction_t> function{nullptr};
      std::atomic<void*> user1{nullptr};
      std::atomic<void*> user2{nullptr};
      std::atomic<const char*> name{nullptr};
    };
    Slot_s slots[kBatchSize];

    bool IsEmpty() const {
      return taken.load(std::memory_order_acquire) >= filled.load(std::memory_order_acquire);
    }
  };

  // True when a lane's top or a batch shows jobs; read without a lock, so a
  // job just added or taken may not be seen yet.
  bool SeemsBusy() const;
  // The lane a job pushed by the calling thread goes to.
  int PushTarget();
  // Takes the best job in sight without sleeping; false when there is none,
  // or when it is in another worker's lane and has not waited there long.
  bool TryTake(int home, Job_s* job);
  // Takes the lane's front job and, when a batch to fill is given (it is
  // then empty), the jobs of the same priority behind it into the batch (the
  // lane's lock held).
  static void TakeFront(Lane_s& lane, Batch_s* fill, Job_s* job);
  // Claims the batch's next job; false when it is empty or another taker
  // claimed that job first.
  static bool TakeFromBatch(Batch_s& batch, Job_s* job);
  // Takes a job from another worker's batch that has not been filled again
  // for a few looks (at once when the caller was woken for a job); false
  // when none.
  bool TakeFromOtherBatch(int home, Job_s* job);
  // Removes the record from its lane; false when a worker took it already.
  static bool TakeBack(Lane_s& lane, const Job_s& job);
  // Takes one sleeping worker off the count; false when none is left.
  bool ClaimSleeper();
  // Appends the job to the lane's inbox (the inbox's lock held).
  static void Append(Lane_s& lane, const Job_s& job);
  // Moves the inbox's jobs into the ring (the lane's lock held).
  static void TakeInbox(Lane_s& lane);
  // Queues the job in its place in the ring (the lane's lock held).
  static void Insert(Lane_s& lane, const Job_s& job);
  // Doubles the lane's ring (its lock held).
  static void Grow(Lane_s& lane);
  // Stores the lane's top priority (its lock held).
  static void PublishTop(Lane_s& lane);

  std::unique_ptr<Lane_s[]> m_lanes;
  // One batch per lane, filled by the lane's worker.
  std::unique_ptr<Batch_s[]> m_batches;
  int m_laneCount;
  alignas(64) std::atomic<int> m_sleeping{0};
  Semaphore_c m_wake;
};

}  // namespace qvl
