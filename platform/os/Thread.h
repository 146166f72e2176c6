// Threads of our own on POSIX threads: start with a stack size, priority and
// processor mask, wait for the end, name the calling thread, yield and sleep.
#pragma once

#include <cstdint>

namespace os {

// Scheduling priority of a thread, lowest to highest.
enum class ThreadPriority {
  Idle,
  Lowest,
  BelowNormal,
  Normal,
  AboveNormal,
  Highest,
  TimeCritical,
};

using ThreadFunction = void (*)(void* argument);

// A started thread. The starter owns it and ends it with joinThread.
struct Thread;

// Starts function(argument) on a new thread. stackSize 0 takes the system's
// default; sizes below the system minimum are raised to it. An affinity mask
// of 0 leaves the thread on every processor. Returns null when the system
// refuses the thread.
Thread* startThread(ThreadFunction function, void* argument, std::uint32_t stackSize,
                    ThreadPriority priority, std::uint64_t affinityMask);

// Waits without a time limit for the thread to end, then frees the handle.
void joinThread(Thread* thread);

// Shows the calling thread under this name in debuggers and tools (the
// system keeps at most 15 characters of it).
void setThreadName(const char* name);

// Number of processors this process may run on (at least 1).
int processorCount();

// Gives up the rest of the time slice.
void yieldThread();

// Sleeps at least the given milliseconds.
void sleepMilliseconds(std::uint32_t milliseconds);

// A number that identifies the calling thread while it runs.
std::uint64_t currentThreadId();

}  // namespace os
