/*
 * Checks the semaphore, event, mutex, spin lock and thread functions, first within one thread and
 * then across several. Threads receive a plain function and one pointer to data on the test's
 * stack, so a test joins its threads before that data goes out of scope. Waits with a zero limit
 * serve as polls that show the state without blocking.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/os/Event.h"
#include "platform/os/Mutex.h"
#include "platform/os/Semaphore.h"
#include "platform/os/SpinLock.h"
#include "platform/os/Thread.h"

namespace {

TEST(Semaphore, CountsSignalsUpToItsMaximum) {
  // Starts at 1 with a maximum of 2. One signal brings it to 2, the next is refused, and two waits
  // bring it back to 0.
  os::Semaphore semaphore(1, 2);
  EXPECT_TRUE(semaphore.Signal());
  EXPECT_FALSE(semaphore.Signal());  // already at the maximum of 2
  EXPECT_TRUE(semaphore.TryWait());
  EXPECT_TRUE(semaphore.Wait(0));
  EXPECT_FALSE(semaphore.TryWait());
  EXPECT_FALSE(semaphore.Wait(1));  // times out while empty
}

TEST(Semaphore, WakesAThreadWaitingWithoutLimit) {
  os::Semaphore started(0, 1);
  os::Semaphore go(0, 1);
  // The lambda below captures nothing so that it can convert to a function pointer; all it needs
  // travels through this struct.
  struct Context {
    os::Semaphore* started;
    os::Semaphore* go;
    std::atomic<bool> done{false};
  } context{&started, &go};
  os::Thread* thread = os::startThread(
      [](void* argument) {
        Context* c = static_cast<Context*>(argument);
        c->started->Signal();
        c->go->Wait(os::kWaitForever);
        c->done = true;
      },
      &context, 64 * 1024, os::ThreadPriority::Normal, 0);
  ASSERT_NE(thread, nullptr);
  // Once this returns the thread is running, and it cannot set done before go is signalled, so the
  // check for false does not depend on timing.
  started.Wait(os::kWaitForever);
  EXPECT_FALSE(context.done);
  go.Signal();
  os::joinThread(thread);
  EXPECT_TRUE(context.done);
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  // The first argument selects manual reset and the second is the initial state.
  os::Event event(true, false);
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  // A wait does not use up a manual-reset event; if it did, this one would block forever.
  EXPECT_TRUE(event.Wait(os::kWaitForever));
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
}

TEST(Event, AutoResetIsTakenByOneWait) {
  // Starts signalled, so the first wait succeeds at once and resets it for the second.
  os::Event event(false, true);
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
}

TEST(Mutex, IsReentrantForItsHolder) {
  os::Mutex mutex;
  mutex.Lock();
  EXPECT_TRUE(mutex.TryLock());
  // Each successful lock, TryLock included, needs its own unlock.
  mutex.Unlock();
  mutex.Unlock();
}

TEST(SpinLock, KeepsCountersConsistentAcrossThreads) {
  struct Shared {
    os::SpinLock lock;
    // A plain int on purpose: without the lock, simultaneous increments would be lost and the sum
    // would fall short of 4 * 20000 = 80000.
    int counter = 0;
  } shared;
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  os::Thread* threads[kThreads];
  for (os::Thread*& thread : threads) {
    thread = os::startThread(
        [](void* argument) {
          Shared* s = static_cast<Shared*>(argument);
          for (int i = 0; i < kRounds; ++i) {
            s->lock.Lock();
            ++s->counter;
            s->lock.Unlock();
          }
        },
        &shared, 0, os::ThreadPriority::Normal, 0);
    ASSERT_NE(thread, nullptr);
  }
  for (os::Thread* thread : threads) os::joinThread(thread);
  EXPECT_EQ(shared.counter, kThreads * kRounds);
  EXPECT_TRUE(shared.lock.TryLock());
  // Unlike the mutex, the spin lock refuses even the thread that already holds it.
  EXPECT_FALSE(shared.lock.TryLock());
  shared.lock.Unlock();
}

TEST(Thread, RunsOnAPinnedProcessorAndReportsProcessors) {
  EXPECT_GE(os::processorCount(), 1);
  // Zero stands for "the thread never ran", which is why a real id must differ from it.
  std::atomic<std::uint64_t> id{0};
  os::Thread* thread = os::startThread(
      [](void* argument) {
        os::setThreadName("AVeryLongThreadNameThatIsCut");
        static_cast<std::atomic<std::uint64_t>*>(argument)->store(os::currentThreadId());
      },
      &id, 1, os::ThreadPriority::BelowNormal, 1);  // a tiny stack is raised to the minimum
  ASSERT_NE(thread, nullptr);
  os::joinThread(thread);
  EXPECT_NE(id.load(), 0u);
  EXPECT_NE(id.load(), os::currentThreadId());
}

}  // namespace
