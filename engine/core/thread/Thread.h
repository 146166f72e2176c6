// Threads the engine starts: named, with a stack size, one of seven priority
// levels and a processor mask; the thread-local name and job-worker index;
// sleeping and the performance counter.
#pragma once

#include <cstdint>

#include "engine/core/string/String.h"
#include "platform/os/Thread.h"

namespace qvl {

using ThreadFunction_t = void (*)(void* argument);
// A started thread; the starter owns it and ends it with waitForThread.
using ThreadHandle_t = os::Thread*;

// Priority indices of createThread.
enum ThreadPriority_e {
  kThreadPriorityIdle = 0,
  kThreadPriorityLowest = 1,
  kThreadPriorityBelowNormal = 2,
  kThreadPriorityNormal = 3,
  kThreadPriorityAboveNormal = 4,
  kThreadPriorityHighest = 5,
  kThreadPriorityTimeCritical = 6,
};

// Starts function(argument) on a thread named name. Returns once the new
// thread has taken its start values, or null at once when the system refuses
// the thread. Priority indices outside 0-6 count as normal.
ThreadHandle_t createThread(const char* name, ThreadFunction_t function, void* argument,
                            std::uint32_t stackSize, int priorityIndex, std::uint64_t affinityMask);
// Waits without a time limit for the thread to end and frees its handle.
void waitForThread(ThreadHandle_t thread);

// The calling thread's name (a copy is kept; at most 63 characters).
void setCurrentThreadName(const char* name);
String_c getCurrentThreadName();

// 0 on the main thread and on threads that are not job workers; 1 to n on
// the job workers.
int getCurrentWorkerIndex();
void setCurrentWorkerIndex(int index);

// Below 1000 µs only yields the time slice; otherwise sleeps µs / 1000 ms.
void sleepMicroseconds(int microseconds);
std::uint64_t getPerformanceCounter();
std::uint64_t getPerformanceFrequency();

}  // namespace qvl
