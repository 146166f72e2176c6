// Event object of our own: manual reset (stays signalled until reset, wakes
// every waiter) or automatic reset (a successful wait takes the signal).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/os/Semaphore.h"

namespace os {

class Event {
 public:
  Event(bool manualReset, bool initiallySignalled);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  // Waits at most the given milliseconds (kWaitForever: no limit); true when
  // the event was signalled.
  bool Wait(std::uint32_t milliseconds);

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_manualReset;
  bool m_signalled;
};

}  // namespace os
