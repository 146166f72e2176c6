// Counting semaphore of our own, on the C++ standard primitives (POSIX
// threads underneath). Signalling past the maximum count fails, as the
// system semaphores the engine was written against do.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace os {

// Wait time that never runs out.
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

class Semaphore {
 public:
  Semaphore(int initialCount, int maximumCount);
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Adds one to the count and wakes one waiter; false (nothing changed) when
  // the count is at its maximum.
  bool Signal();
  // Takes one count, waiting at most the given milliseconds (kWaitForever:
  // no limit; 0: only a try); true when a count was taken.
  bool Wait(std::uint32_t milliseconds);
  bool TryWait() { return Wait(0); }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  int m_count;
  int m_maximum;
};

}  // namespace os
