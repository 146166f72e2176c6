/*
 * Starts threads through the platform layer and keeps a name and a worker index per thread in
 * thread-local storage. createThread passes its start values in a structure on its own stack and
 * blocks on a semaphore until threadStartRoutine has taken them over.
 */
#include "engine/core/thread/Thread.h"

#include <cstring>

#include "engine/core/thread/Semaphore.h"
#include "platform/os/Clock.h"

namespace qvl {

namespace {

thread_local char t_threadName[64] = "";
thread_local int t_workerIndex = 0;

// Lives on the starter's stack until the new thread has copied what it needs.
struct ThreadStart_s {
  Semaphore_c* started;
  const char* name;
  ThreadFunction_t function;
  void* argument;
};

// Everything needed from the start structure is read before the signal, because createThread may
// return right after it and its stack frame is then gone. Only the two local copies may be used
// from there on.
void threadStartRoutine(void* argument) {
  ThreadStart_s* start = static_cast<ThreadStart_s*>(argument);
  ThreadFunction_t function = start->function;
  void* userArgument = start->argument;
  setCurrentThreadName(start->name);
  start->started->Signal();
  function(userArgument);
}

os::ThreadPriority priorityOf(int index) {
  switch (index) {
    case kThreadPriorityIdle:
      return os::ThreadPriority::Idle;
    case kThreadPriorityLowest:
      return os::ThreadPriority::Lowest;
    case kThreadPriorityBelowNormal:
      return os::ThreadPriority::BelowNormal;
    case kThreadPriorityAboveNormal:
      return os::ThreadPriority::AboveNormal;
    case kThreadPriorityHighest:
      return os::ThreadPriority::Highest;
    case kThreadPriorityTimeCritical:
      return os::ThreadPriority::TimeCritical;
    // Covers kThreadPriorityNormal as well as every index outside the enumeration.
    default:
      return os::ThreadPriority::Normal;
  }
}

}  // namespace

ThreadHandle_t createThread(const char* name, ThreadFunction_t function, void* argument,
                            std::uint32_t stackSize, int priorityIndex,
                            std::uint64_t affinityMask) {
  Semaphore_c started(0);
  ThreadStart_s start{&started, name, function, argument};
  ThreadHandle_t thread = os::startThread(threadStartRoutine, &start, stackSize,
                                          priorityOf(priorityIndex), affinityMask);
  // Without a thread nobody would signal the semaphore, and the wait below would never end.
  if (!thread) return nullptr;
  // 5000 is the interval between warnings, not a timeout, so start cannot go out of scope while
  // the new thread still reads it.
  started.Wait(5000);
  return thread;
}

void waitForThread(ThreadHandle_t thread) {
  os::joinThread(thread);
}

void setCurrentThreadName(const char* name) {
  if (!name) name = "";
  std::strncpy(t_threadName, name, sizeof(t_threadName) - 1);
  t_threadName[sizeof(t_threadName) - 1] = '\0';
  os::setThreadName(t_threadName);
}

String_c getCurrentThreadName() {
  return t_threadName;
}

int getCurrentWorkerIndex() {
  return t_workerIndex;
}
void setCurrentWorkerIndex(int index) {
  t_workerIndex = index;
}

void sleepMicroseconds(int microseconds) {
  // Whole milliseconds only: 2500 sleeps 2 ms, while 999, zero and negative values yield.
  if (microseconds < 1000) {
    os::yieldThread();
  } else {
    os::sleepMilliseconds(static_cast<std::uint32_t>(microseconds / 1000));
  }
}

std::uint64_t getPerformanceCounter() {
  return os::performanceCounter();
}
std::uint64_t getPerformanceFrequency() {
  return os::performanceFrequency();
}

}  // namespace qvl
