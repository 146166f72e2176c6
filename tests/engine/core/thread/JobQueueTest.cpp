#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/thread/JobQueue.h"
#include "engine/core/thread/Thread.h"

namespace {

using qvl::Job_s;
using qvl::JobCounter_c;

// A queue whose next wake-up is refused, as the system may refuse it.
class RefusingQueue : public qvl::JobQueue_c {
 public:
  bool refuseNext = true;

 protected:
  bool Wake() override {
    if (refuseNext) {
      refuseNext = false;
      return false;
    }
    return JobQueue_c::Wake();
  }
};

void countJob(void* runs, void*) {
  static_cast<std::atomic<int>*>(runs)->fetch_add(1);
}

// Takes one job, runs it and reports it to its counter, like a worker.
void runOneJob(void* queue) {
  Job_s job = static_cast<qvl::JobQueue_c*>(queue)->Pop();
  job.function(job.user1, job.user2);
  if (job.counter) job.counter->JobDone();
}

TEST(JobQueue, JobWhoseWakeUpFailsIsWithdrawnAndCountedOnce) {
  RefusingQueue queue;
  qvl::ThreadHandle_t worker =
      qvl::createThread("Worker", runOneJob, &queue, 0, qvl::kThreadPriorityNormal, 0);
  ASSERT_NE(worker, nullptr);
  while (queue.GetSleepingCount() != 1) qvl::sleepMicroseconds(100);  // the worker sleeps

  std::atomic<int> refusedRuns{0};
  JobCounter_c counter;
  EXPECT_FALSE(queue.Push(Job_s{&counter, 3, countJob, &refusedRuns, nullptr, "Refused"}));
  EXPECT_FALSE(counter.IsBusy());
  EXPECT_EQ(queue.GetQueuedCount(), 0);
  EXPECT_EQ(queue.GetSleepingCount(), 1);  // the worker still counts as sleeping

  std::atomic<int> runs{0};
  EXPECT_TRUE(queue.Push(Job_s{&counter, 3, countJob, &runs, nullptr, "Woken"}));
  qvl::waitForThread(worker);
  counter.Wait();
  EXPECT_EQ(refusedRuns.load(), 0);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_FALSE(counter.IsBusy());
  EXPECT_EQ(queue.GetSleepingCount(), 0);
}

TEST(JobQueue, PopsByPriority) {
  qvl::JobQueue_c queue;
  const int priorities[] = {3, 4, 1, 6, 4, 0};
  for (int priority : priorities) {
    queue.Push(Job_s{nullptr, priority, countJob, nullptr, nullptr, "Job"});
  }
  const int expected[] = {6, 4, 4, 3, 1, 0};
  for (int priority : expected) EXPECT_EQ(queue.Pop().priority, priority);
  EXPECT_EQ(queue.GetQueuedCount(), 0);
}

TEST(JobQueue, KeepsPriorityAndAddingOrderWhileItGrowsAndWrapsAround) {
  // Jobs are told apart by their first user pointer, numbered as added.
  qvl::JobQueue_c queue;
  std::intptr_t added = 0;
  auto push = [&queue, &added](int priority) {
    queue.Push(Job_s{nullptr, priority, countJob, reinterpret_cast<void*>(added++), nullptr, "Job"});
  };
  auto pop = [&queue] {
    Job_s job = queue.Pop();
    return std::pair<int, std::intptr_t>(job.priority, reinterpret_cast<std::intptr_t>(job.user1));
  };
  // Forty jobs taken and forty more added move the front round the ring;
  // the next three hundred make it grow more than once.
  for (int i = 0; i < 40; ++i) push(3);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(pop(), std::make_pair(3, std::intptr_t{i}));
  for (int i = 0; i < 300; ++i) push(i % 3 == 0 ? 5 : 2);
  push(4);
  std::vector<std::pair<int, std::intptr_t>> expected;
  for (int i = 0; i < 300; i += 3) expected.emplace_back(5, 40 + i);
  expected.emplace_back(4, 340);
  for (int i = 0; i < 300; ++i) {
    if (i % 3 != 0) expected.emplace_back(2, 40 + i);
  }
  for (const auto& next : expected) EXPECT_EQ(pop(), next);
  EXPECT_EQ(queue.GetQueuedCount(), 0);
}

TEST(JobQueue, JobsTakenAlongWithAJobYieldToAHigherPriorityAndAnotherLaneTakesThem) {
  // One thread takes for both lanes in turn, adding as the first worker so
  // that every job goes to the first lane; jobs are told apart by their
  // first user pointer.
  qvl::JobQueue_c queue(2);
  qvl::setCurrentWorkerIndex(1);
  for (std::intptr_t i = 0; i < 3; ++i) {
    queue.Push(Job_s{nullptr, 3, countJob, reinterpret_cast<void*>(i), nullptr, "Job"});
  }
  auto take = [&queue](int home) {
    Job_s job{};
    for (int look = 0; look < 100; ++look) {
      if (queue.TryPop(home, &job)) return job;
    }
    ADD_FAILURE() << "lane " << home << " took nothing";
    return job;
  };
  EXPECT_EQ(take(0).user1, reinterpret_cast<void*>(0));
  // The two jobs behind it went with it and still count as queued.
  EXPECT_EQ(queue.GetQueuedCount(), 2);
  queue.Push(Job_s{nullptr, 4, countJob, reinterpret_cast<void*>(3), nullptr, "High"});
  EXPECT_EQ(take(0).priority, 4);
  // The other lane's taker takes them once they have waited a few looks.
  EXPECT_EQ(take(1).user1, reinterpret_cast<void*>(1));
  EXPECT_EQ(take(1).user1, reinterpret_cast<void*>(2));
  EXPECT_EQ(queue.GetQueuedCount(), 0);
  qvl::setCurrentWorkerIndex(0);
}

}  // namespace
