#include "platform/os/Semaphore.h"

#include <chrono>

namespace os {

Semaphore::Semaphore(int initialCount, int maximumCount)
    : m_count(initialCount), m_maximum(maximumCount) {}

bool Semaphore::Signal() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_count >= m_maximum) return false;
  ++m_count;
  // Notified while the mutex is held: a waiter that wakes may destroy the
  // semaphore at once, so nothing here may touch it after the unlock.
  m_wake.notify_one();
  return true;
}

bool Semaphore::Wait(std::uint32_t milliseconds) {
  std::unique_lock<std::mutex> hold(m_mutex);
  auto available = [this] { return m_count > 0; };
  if (milliseconds == kWaitForever) {
    m_wake.wait(hold, available);
  } else if (!m_wake.wait_for(hold, std::chrono::milliseconds(milliseconds), available)) {
    return false;
  }
  --m_count;
  return true;
}

}  // namespace os
