/*
 * Exercises the job manager: the size and start of its pool, priorities, waiting on counters,
 * follow-up jobs, adding from several threads, and shutdown. Many tests park workers on a Gate, so
 * that signals and not timing decide the order of events: wait until the jobs have entered, queue
 * or check what matters, open the gate, then wait on the counter. Jobs get raw pointers to objects
 * on the test's stack, so a job that runs must be finished before its test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/thread/JobManager.h"
#include "engine/core/thread/Semaphore.h"
#include "engine/core/thread/Thread.h"

namespace {

using qvl::Event_c;
using qvl::JobCounter_c;
using qvl::JobManager_c;

// Jobs that hold their worker until the gate opens.
struct Gate {
  // Stays signalled once set, as several workers may be held on one gate and a single Signal has
  // to free them all.
  Event_c open{false};
  std::atomic<int> entered{0};
  std::atomic<int> left{0};

  // Raises entered before the wait and left after it, so a test can tell a worker that is still
  // held from one that has moved on.
  static void Hold(void* gate, void*) {
    Gate* g = static_cast<Gate*>(gate);
    g->entered.fetch_add(1);
    qvl::waitOnHandle(g->open, qvl::kInfinite);
    g->left.fetch_add(1);
  }
  // Polls with no time limit, so count must not exceed the number of jobs that can be held at the
  // same time.
  void WaitUntilEntered(int count) {
    while (entered.load() < count) qvl::sleepMicroseconds(100);
  }
};

void countJob(void* counter, void*) {
  static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

// The job manager's workers running in this process, found by their names.
int countWorkerThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    // A thread may end between the listing and this open; the read then fails and the thread is
    // not counted.
    std::ifstream comm(task.path() / "comm");
    std::string name;
    // Linux keeps at most 15 characters of a thread's name, so a 14-character prefix is compared
    // instead of a full name.
    if (std::getline(comm, name) && name.starts_with("JobManagerWork")) ++count;
  }
  return count;
}

// Gives each test a manager of its own, which is also what GetInstance returns while it lives. It
// is shut down before it is deleted.
class JobManagerTest : public testing::Test {
 protected:
  void SetUp() override { m_jobs = JobManager_c::Create(1); }
  void TearDown() override {
    m_jobs->Shutdown();
    delete m_jobs;
  }
  JobManager_c* m_jobs = nullptr;
};

TEST(JobManagerWorkers, PoolHasAtMostEightWorkers) {
  struct Case {
    int multiplier, processors, workers;
  };
  // The count is multiplier times processors, capped at 8: 2 x 3 gives 6, while 1 x 16 gives 8. No
  // processors give no workers.
  for (Case c : {Case{1, 16, 8}, Case{1, 2, 2}, Case{2, 3, 6}, Case{1, 1, 1}, Case{1, 0, 0}}) {
    EXPECT_EQ(JobManager_c::WorkerCountFor(c.multiplier, c.processors), c.workers)
        << c.multiplier << " x " << c.processors;
  }
}

TEST_F(JobManagerTest, ManagerIsTheInstanceAndWorkersAreNumbered) {
  EXPECT_EQ(JobManager_c::GetInstance(), m_jobs);
  // Index 0 stands for a thread that is not a worker; the workers are numbered from 1.
  EXPECT_EQ(qvl::getCurrentWorkerIndex(), 0);
  struct Seen {
    std::atomic<int> mask{0};
  } seen;
  JobCounter_c counter;
  Gate gate;
  // One job per worker, each held until all have started, so every worker
  // reports its own index.
  for (int i = 0; i < m_jobs->GetWorkerCount(); ++i) {
    m_jobs->AddJob(
        3,
        [](void* s, void* g) {
          static_cast<Seen*>(s)->mask.fetch_or(1 << qvl::getCurrentWorkerIndex());
          Gate::Hold(g, nullptr);
        },
        &seen, &gate, &counter, "Index");
  }
  gate.WaitUntilEntered(m_jobs->GetWorkerCount());
  gate.open.Signal();
  counter.Wait();
  int expected = 0;
  // Bit 0 stays clear because no worker has index 0: with two workers the mask is 2 | 4 = 6.
  for (int i = 1; i <= m_jobs->GetWorkerCount(); ++i) expected |= 1 << i;
  EXPECT_EQ(seen.mask.load(), expected);
}

TEST_F(JobManagerTest, HigherPriorityJobRunsFirst) {
  // Every worker is held; only the first gate's worker is freed, so it alone
  // takes the queued jobs, in priority order.
  Gate first;
  JobCounter_c holds;
  m_jobs->AddJob(3, Gate::Hold, &first, nullptr, &holds, "HoldFirst");
  first.WaitUntilEntered(1);
  Gate rest;
  for (int i = 1; i < m_jobs->GetWorkerCount(); ++i) {
    m_jobs->AddJob(3, Gate::Hold, &rest, nullptr, &holds, "Hold");
  }
  // From here on no worker is free, so Low and High are both queued before either can start. With
  // a free worker, Low could run at once because it is added first.
  rest.WaitUntilEntered(m_jobs->GetWorkerCount() - 1);

  // Each job takes its place from next, so the first to run gets 0. The plain ints are read only
  // after counter.Wait, when both jobs have finished.
  struct Order {
    std::atomic<int> next{0};
    int low = -1, high = -1;
  } order;
  JobCounter_c counter;
  m_jobs->AddJob(
      3, [](void* o, void*) { static_cast<Order*>(o)->low = static_cast<Order*>(o)->next++; },
      &order, nullptr, &counter, "Low");
  m_jobs->AddJob(
      4, [](void* o, void*) { static_cast<Order*>(o)->high = static_cast<Order*>(o)->next++; },
      &order, nullptr, &counter, "High");
  first.open.Signal();
  counter.Wait();
  EXPECT_EQ(order.high, 0);
  EXPECT_EQ(order.low, 1);
  rest.open.Signal();
  holds.Wait();
}

TEST_F(JobManagerTest, CounterWaitsForItsGroup) {
  JobCounter_c idle;
  EXPECT_FALSE(idle.IsBusy());
  idle.Wait();  // nothing pending: returns at once
  EXPECT_TRUE(idle.WaitFor(0));

  std::atomic<int> runs{0};
  JobCounter_c counter;
  for (int i = 0; i < 100; ++i) m_jobs->AddJob(3, countJob, &runs, nullptr, &counter, "Count");
  counter.Wait();
  EXPECT_EQ(runs.load(), 100);
  EXPECT_FALSE(counter.IsBusy());
}

TEST_F(JobManagerTest, JobWaitingInABusyWorkersLaneRunsOnAnotherWorker) {
  // With a single worker the added job could not run until the gate opened, and the test could
  // show nothing.
  if (m_jobs->GetWorkerCount() < 2) GTEST_SKIP() << "needs two workers";
  // A job adds a job to its own worker's lane and then holds that worker:
  // the added job is run by another worker meanwhile.
  struct Shared {
    Gate gate;
    JobCounter_c added;
    std::atomic<bool> queued{false};
    std::atomic<int> holder{-1};
    std::atomic<int> ranOn{-1};
  } shared;
  JobCounter_c holding;
  m_jobs->AddJob(
      3,
      [](void* s, void*) {
        Shared* of = static_cast<Shared*>(s);
        of->holder = qvl::getCurrentWorkerIndex();
        JobManager_c::GetInstance()->AddJob(
            3, [](void* t, void*) { static_cast<Shared*>(t)->ranOn = qvl::getCurrentWorkerIndex(); },
            of, nullptr, &of->added, "Added");
        // Set after the holder is stored and AddJob has returned. Once the test sees it, the added
        // job has been counted, so WaitFor cannot succeed merely because the counter was still
        // idle.
        of->queued = true;
        Gate::Hold(&of->gate, nullptr);
      },
      &shared, nullptr, &holding, "HoldAndAdd");
  while (!shared.queued.load()) qvl::sleepMicroseconds(100);
  // The wait is bounded so that, if no other worker takes the job, the expectation fails and the
  // gate is still opened below.
  EXPECT_TRUE(shared.added.WaitFor(10000));
  EXPECT_NE(shared.ranOn.load(), shared.holder.load());
  // The holder has not left its gate, which proves that the job ran while its own worker was
  // blocked.
  EXPECT_EQ(shared.gate.left.load(), 0);
  shared.gate.open.Signal();
  holding.Wait();
  shared.added.Wait();
}

TEST_F(JobManagerTest, WaitForTimesOutOnABusyCounterAndLeavesItBusy) {
  Gate gate;
  JobCounter_c counter;
  m_jobs->AddJob(3, Gate::Hold, &gate, nullptr, &counter, "Hold");
  gate.WaitUntilEntered(1);
  // A wait that times out must leave the count alone: the counter is still busy afterwards, and
  // Wait below ends only with the held job.
  EXPECT_FALSE(counter.WaitFor(0));
  EXPECT_FALSE(counter.WaitFor(1));
  EXPECT_TRUE(counter.IsBusy());
  gate.open.Signal();
  counter.Wait();
  EXPECT_FALSE(counter.IsBusy());
}

TEST_F(JobManagerTest, FollowUpRunsAfterTheGroupAndCountsOnTheNextCounter) {
  struct Chain {
    std::atomic<int> done{0};
    int seenByFollowUp = -1;
    int followUps = 0;
  } chain;
  JobCounter_c group;
  JobCounter_c next;
  Gate gate;
  // The follow-up is set before the group has any jobs, and it is counted on next, so waiting on
  // next covers the follow-up as well as the group.
  group.SetFollowUp(
      5,
      [](void* c, void*) {
        Chain* chainOf = static_cast<Chain*>(c);
        chainOf->seenByFollowUp = chainOf->done.load();
        ++chainOf->followUps;
      },
      &chain, nullptr, "FollowUp", &next);
  EXPECT_TRUE(next.IsBusy());  // held from the moment the follow-up is set
  // The held job keeps the group from emptying while the three counting jobs are added. Without
  // it, the group could finish after the first of them and start the follow-up too early, with
  // fewer than 3 counted.
  m_jobs->AddJob(3, Gate::Hold, &gate, nullptr, &group, "Hold");
  for (int i = 0; i < 3; ++i) m_jobs->AddJob(3, countJob, &chain.done, nullptr, &group, "Count");
  EXPECT_FALSE(next.WaitFor(0));
  gate.open.Signal();
  next.Wait();
  EXPECT_EQ(chain.followUps, 1);
  EXPECT_EQ(chain.seenByFollowUp, 3);
  EXPECT_FALSE(group.IsBusy());
  EXPECT_FALSE(next.IsBusy());
}

TEST_F(JobManagerTest, JobAddedWhileAThreadWaitsStaysCounted) {
  Gate first;
  Gate second;
  JobCounter_c counter;
  m_jobs->AddJob(3, Gate::Hold, &first, nullptr, &counter, "First");
  first.WaitUntilEntered(1);

  std::atomic<bool> waited{false};
  struct Waiter {
    JobCounter_c* counter;
    std::atomic<bool>* waited;
  } waiter{&counter, &waited};
  qvl::ThreadHandle_t thread = qvl::createThread(
      "CounterWaiter",
      [](void* w) {
        Waiter* of = static_cast<Waiter*>(w);
        // This wait begins while only the first job is counted, yet it has to last for the second
        // one, which is added later.
        of->counter->Wait();
        of->waited->store(true);
      },
      &waiter, 0, qvl::kThreadPriorityNormal, 0);
  ASSERT_NE(thread, nullptr);
  qvl::sleepMicroseconds(5000);  // lets the waiter start waiting

  m_jobs->AddJob(3, Gate::Hold, &second, nullptr, &counter, "Second");
  second.WaitUntilEntered(1);
  first.open.Signal();
  while (first.left.load() < 1) qvl::sleepMicroseconds(100);
  // The first job's end leaves the second one counted: the group is busy
  // and the waiter still waits.
  EXPECT_TRUE(counter.IsBusy());
  EXPECT_FALSE(waited.load());
  second.open.Signal();
  qvl::waitForThread(thread);
  EXPECT_TRUE(waited.load());
  EXPECT_FALSE(counter.IsBusy());

  // The counts are exact afterwards: a new job makes the counter busy again
  // and a wait lasts until it has run.
  Gate third;
  m_jobs->AddJob(3, Gate::Hold, &third, nullptr, &counter, "Third");
  third.WaitUntilEntered(1);
  EXPECT_TRUE(counter.IsBusy());
  EXPECT_FALSE(counter.WaitFor(0));
  third.open.Signal();
  counter.Wait();
  EXPECT_FALSE(counter.IsBusy());
}

TEST_F(JobManagerTest, EveryJobRunsOnceWhileSeveralThreadsAndJobsAddJobs) {
  // Threads beside the main one add jobs of two priorities, and every job of
  // the higher one adds a job of its own from its worker; each job marks its
  // slot once.
  constexpr int kThreads = 4;
  constexpr int kJobsPerThread = 5000;
  struct Shared {
    JobManager_c* jobs;
    // Sized once in the initializer, because atomics can be neither copied nor moved and the jobs
    // keep pointers to the slots.
    std::vector<std::atomic<int>> runs;
    JobCounter_c counters[kThreads];
    std::atomic<int> started{0};
  } shared{m_jobs, std::vector<std::atomic<int>>(2 * kThreads * kJobsPerThread), {}, {}};
  struct Adder {
    Shared* shared;
    int index;
  };
  // Static, so that the lambdas below can use it without a capture; a lambda with captures would
  // not convert to a plain function pointer.
  static constexpr qvl::JobFunction_t mark = [](void* run, void*) {
    static_cast<std::atomic<int>*>(run)->fetch_add(1);
  };
  Adder adders[kThreads];
  qvl::ThreadHandle_t threads[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    adders[t] = Adder{&shared, t};
    threads[t] = qvl::createThread(
        "Adder",
        [](void* a) {
          Adder* adder = static_cast<Adder*>(a);
          Shared* of = adder->shared;
          JobCounter_c* counter = &of->counters[adder->index];
          // Each thread counts itself in and then waits for the others, so that all four add their
          // jobs at the same time.
          of->started.fetch_add(1);
          while (of->started.load() < kThreads) qvl::sleepMicroseconds(0);
          for (int i = 0; i < kJobsPerThread; ++i) {
            // Each step owns two neighbouring slots, so no two steps share one: thread 1 at i = 3
            // gets 2 * (5000 + 3) = 10006, and 10007 for the partner.
            const int slot = 2 * (adder->index * kJobsPerThread + i);
            if (i % 2 == 0) {
              of->jobs->AddJob(3, mark, &of->runs[slot], nullptr, counter, "Mark");
              // On even steps the adding thread marks the second slot itself, so both slots of
              // each pair end at 1 whichever branch is taken.
              mark(&of->runs[slot + 1], nullptr);
              continue;
            }
            // The job adds its partner to the same counter while it still
            // counts itself, so the group cannot finish in between.
            of->jobs->AddJob(
                4,
                [](void* run, void* c) {
                  std::atomic<int>* mine = static_cast<std::atomic<int>*>(run);
                  JobManager_c::GetInstance()->AddJob(3, mark, mine + 1, nullptr,
                                                      static_cast<JobCounter_c*>(c), "Partner");
                  mark(mine, nullptr);
                },
                &of->runs[slot], counter, counter, "Adding");
          }
          counter->Wait();
        },
        &adders[t], 0, qvl::kThreadPriorityNormal, 0);
    ASSERT_NE(threads[t], nullptr);
  }
  for (qvl::ThreadHandle_t thread : threads) qvl::waitForThread(thread);
  for (JobCounter_c& counter : shared.counters) EXPECT_FALSE(counter.IsBusy());
  int wrong = 0;
  // Comparing with 1 catches a job that was lost as well as one that ran twice.
  for (const std::atomic<int>& run : shared.runs) wrong += run.load() != 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(m_jobs->GetQueuedCount(), 0);
}

TEST(JobManagerShutdown, JobsStillQueuedNeverRun) {
  JobManager_c* jobs = JobManager_c::Create(1);
  Gate gate;
  // One held job for each worker leaves nobody to take the twenty late jobs, so they are still
  // queued when the shutdown begins.
  for (int i = 0; i < jobs->GetWorkerCount(); ++i) {
    jobs->AddJob(3, Gate::Hold, &gate, nullptr, nullptr, "Hold");
  }
  gate.WaitUntilEntered(jobs->GetWorkerCount());
  std::atomic<int> runs{0};
  for (int i = 0; i < 20; ++i) jobs->AddJob(3, countJob, &runs, nullptr, nullptr, "Late");

  // Shutdown runs on a thread of its own because this one still has to see the manager stopping
  // and then open the gate.
  qvl::ThreadHandle_t stopper = qvl::createThread(
      "Stopper", [](void* j) { static_cast<JobManager_c*>(j)->Shutdown(); }, jobs, 0,
      qvl::kThreadPriorityNormal, 0);
  ASSERT_NE(stopper, nullptr);
  // The blank jobs are queued once the manager is stopping.
  while (jobs->GetQueuedCount() < 20 + jobs->GetWorkerCount()) qvl::sleepMicroseconds(100);
  gate.open.Signal();
  qvl::waitForThread(stopper);
  EXPECT_EQ(runs.load(), 0);
  delete jobs;
  // Deleting the manager also clears the instance pointer.
  EXPECT_EQ(JobManager_c::GetInstance(), nullptr);
}

TEST(JobManagerStart, WorkersStartWithTheFirstJob) {
  JobManager_c* jobs = JobManager_c::CreateWithWorkers(3);
  EXPECT_EQ(countWorkerThreads(), 0);
  std::atomic<int> runs{0};
  JobCounter_c counter;
  ASSERT_TRUE(jobs->AddJob(3, countJob, &runs, nullptr, &counter, "First"));
  counter.Wait();
  EXPECT_EQ(runs.load(), 1);
  // One job is enough to start the whole pool, not just the worker that runs it.
  EXPECT_EQ(countWorkerThreads(), 3);
  jobs->Shutdown();
  delete jobs;
}

TEST(JobManagerStart, PoolStoppedBeforeAnyJobNeverStartsWorkers) {
  JobManager_c* jobs = JobManager_c::CreateWithWorkers(3);
  jobs->Shutdown();
  EXPECT_EQ(jobs->GetQueuedCount(), 0);
  std::atomic<int> runs{0};
  // A job added after the shutdown must neither run nor bring up the pool.
  jobs->AddJob(3, countJob, &runs, nullptr, nullptr, "Late");
  EXPECT_EQ(countWorkerThreads(), 0);
  EXPECT_EQ(runs.load(), 0);
  delete jobs;
}

TEST(JobManagerStart, ThreadsQueueingTheFirstJobsAtOnceStartOnePool) {
  JobManager_c* jobs = JobManager_c::CreateWithWorkers(3);
  struct Shared {
    std::atomic<bool> go{false};
    std::atomic<int> runs{0};
    JobCounter_c counter;
  } shared;
  constexpr int kAdders = 6;
  qvl::ThreadHandle_t adders[kAdders];
  for (qvl::ThreadHandle_t& adder : adders) {
    adder = qvl::createThread(
        "Adder",
        [](void* s) {
          Shared* of = static_cast<Shared*>(s);
          // Spinning on the flag lets the six threads reach their first AddJob as close together
          // as possible.
          while (!of->go.load()) {
          }
          JobManager_c::GetInstance()->AddJob(3, countJob, &of->runs, nullptr, &of->counter,
                                              "First");
        },
        &shared, 0, qvl::kThreadPriorityNormal, 0);
    ASSERT_NE(adder, nullptr);
  }
  shared.go.store(true);
  // The adders are joined before the counter is waited on. An idle counter returns at once, so
  // waiting earlier could miss jobs not yet added.
  for (qvl::ThreadHandle_t adder : adders) qvl::waitForThread(adder);
  shared.counter.Wait();
  EXPECT_EQ(shared.runs.load(), kAdders);
  // Three in total, not three for each thread that found the pool not yet started.
  EXPECT_EQ(countWorkerThreads(), 3);
  jobs->Shutdown();
  delete jobs;
}

}  // namespace
