/*
 * Starts and joins POSIX threads and sets properties of the calling thread. startThread packs the
 * function, its argument and the settings into a heap Thread; threadEntry, on the new thread,
 * applies priority and affinity before running the function. The Thread must outlive that start,
 * so joinThread frees it only after pthread_join, and each started thread is to be joined exactly
 * once.
 */
#include "platform/os/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace os {

struct Thread {
  pthread_t id;
  ThreadFunction function;
  void* argument;
  ThreadPriority priority;
  std::uint64_t affinityMask;
};

namespace {

// Nice value of each priority. Raising a thread above the process's own
// priority needs privileges a game does not have; the refusal leaves the
// thread at normal priority.
int niceValueOf(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Idle:
      return 19;
    case ThreadPriority::Lowest:
      return 10;
    case ThreadPriority::BelowNormal:
      return 5;
    case ThreadPriority::Normal:
      return 0;
    case ThreadPriority::AboveNormal:
      return -5;
    case ThreadPriority::Highest:
      return -10;
    case ThreadPriority::TimeCritical:
      return -20;
  }
  return 0;
}

void applyAffinity(std::uint64_t mask) {
  if (mask == 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  // The mask has 64 bits, so processors from 64 up cannot be chosen; mask 5 selects processors 0
  // and 2.
  for (int cpu = 0; cpu < 64 && cpu < CPU_SETSIZE; ++cpu) {
    if (mask & (std::uint64_t{1} << cpu)) CPU_SET(cpu, &set);
  }
  pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

void* threadEntry(void* start) {
  Thread* thread = static_cast<Thread*>(start);
  int nice = niceValueOf(thread->priority);
  if (nice != 0) {
    // On Linux the nice value belongs to each thread, and passing the kernel thread id changes
    // this one alone. That is why it is set here and not by the starter.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
  }
  applyAffinity(thread->affinityMask);
  thread->function(thread->argument);
  return nullptr;
}

}  // namespace

Thread* startThread(ThreadFunction function, void* argument, std::uint32_t stackSize,
                    ThreadPriority priority, std::uint64_t affinityMask) {
  Thread* thread = new Thread{{}, function, argument, priority, affinityMask};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    delete thread;
    return nullptr;
  }
  if (stackSize != 0) {
    std::size_t size = stackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stackSize;
    pthread_attr_setstacksize(&attributes, size);
  }
  // The new thread may run before id is stored, so threadEntry does not read it.
  int result = pthread_create(&thread->id, &attributes, threadEntry, thread);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    // No thread was created, so the Thread still belongs to this function.
    delete thread;
    return nullptr;
  }
  return thread;
}

void joinThread(Thread* thread) {
  if (!thread) return;
  pthread_join(thread->id, nullptr);
  delete thread;
}

void setThreadName(const char* name) {
  // Fifteen characters plus the terminating NUL are the Linux limit; a longer name would be
  // refused, so it is cut. Null gives an empty name.
  char shortName[16] = {};
  for (int i = 0; i < 15 && name && name[i]; ++i) shortName[i] = name[i];
  pthread_setname_np(pthread_self(), shortName);
}

int processorCount() {
  cpu_set_t set;
  // The affinity mask comes first, as it can allow fewer processors than are online.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

void yieldThread() {
  sched_yield();
}

void sleepMilliseconds(std::uint32_t milliseconds) {
  // 1500 ms becomes 1 s and 500000000 ns, keeping the nanoseconds below one second as nanosleep
  // requires.
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  // When a signal interrupts it, nanosleep writes the time left back into wait, so the loop sleeps
  // only the remainder.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::uint64_t currentThreadId() {
  return static_cast<std::uint64_t>(syscall(SYS_gettid));
}

}  // namespace os
