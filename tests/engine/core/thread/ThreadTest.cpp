/*
 * Starts real threads and checks what they observe about themselves, then drives a semaphore and
 * an event through signalled and unsignalled states. The thread tests pass a Seen on the stack as
 * the argument; the new thread fills it, and the test reads it only after waitForThread.
 */
#include <gtest/gtest.h>

#include "engine/core/thread/Semaphore.h"
#include "engine/core/thread/Thread.h"

namespace {

struct Seen {
  qvl::String_c name;
  int workerIndex = -1;
  void* argument = nullptr;
};

void recordThread(void* seen) {
  Seen* s = static_cast<Seen*>(seen);
  s->name = qvl::getCurrentThreadName();
  s->workerIndex = qvl::getCurrentWorkerIndex();
  s->argument = seen;
}

TEST(CreateThread, NewThreadHasItsNameAndIsNoWorker) {
  Seen seen;
  char name[] = "AudioUpdateThread";
  qvl::ThreadHandle_t thread =
      qvl::createThread(name, recordThread, &seen, 64 * 1024, qvl::kThreadPriorityNormal, 0);
  ASSERT_NE(thread, nullptr);
  name[0] = 'X';  // the thread copied the name before createThread returned
  // Must come before the reads: seen is written by the other thread and lives on this stack.
  qvl::waitForThread(thread);
  EXPECT_STREQ(seen.name.Data(), "AudioUpdateThread");
  EXPECT_EQ(seen.workerIndex, 0);
  EXPECT_EQ(seen.argument, &seen);
}

TEST(CreateThread, EveryPriorityIndexStartsAThread) {
  for (int priority = -1; priority <= 7; ++priority) {
    Seen seen;
    qvl::ThreadHandle_t thread =
        qvl::createThread("Prioritised", recordThread, &seen, 0, priority, 0);
    ASSERT_NE(thread, nullptr) << priority;
    qvl::waitForThread(thread);
    EXPECT_EQ(seen.argument, &seen);
  }
}

TEST(Semaphore, WaitReturnsOnceSignalledAndWaitOnHandleTimesOut) {
  qvl::Semaphore_c semaphore(0);
  EXPECT_FALSE(qvl::waitOnHandle(semaphore, 0));
  EXPECT_TRUE(semaphore.Signal());
  EXPECT_TRUE(semaphore.Wait(5000));
  // The Wait above brought the count back to 0, so exactly kMaximumCount signals fit.
  for (int i = 0; i < qvl::Semaphore_c::kMaximumCount; ++i) ASSERT_TRUE(semaphore.Signal());
  EXPECT_FALSE(semaphore.Signal());  // at the maximum of 32767
}

TEST(Event, ManualResetEventStaysSignalled) {
  qvl::Event_c event(false);
  EXPECT_FALSE(qvl::waitOnHandle(event, 0));
  event.Signal();
  // A successful wait leaves the event signalled, so the infinite wait after it returns at once.
  EXPECT_TRUE(qvl::waitOnHandle(event, 0));
  EXPECT_TRUE(qvl::waitOnHandle(event, qvl::kInfinite));
}

}  // namespace
