/*
 * Builds an event from a flag, a mutex and a condition variable. Set raises the flag and wakes
 * waiters, and Wait blocks until it sees the flag raised.
 */
#include "platform/os/Event.h"

#include <chrono>

namespace os {

Event::Event(bool manualReset, bool initiallySignalled)
    : m_manualReset(manualReset), m_signalled(initiallySignalled) {}

void Event::Set() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_signalled = true;
  if (m_manualReset) {
    m_wake.notify_all();
  } else {
    // One waiter is enough, since the first to return takes the signal. Two Sets before a Wait
    // still release only one.
    m_wake.notify_one();
  }
}

void Event::Reset() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_signalled = false;
}

bool Event::Wait(std::uint32_t milliseconds) {
  std::unique_lock<std::mutex> hold(m_mutex);
  auto signalled = [this] { return m_signalled; };
  if (milliseconds == kWaitForever) {
    m_wake.wait(hold, signalled);
  } else if (!m_wake.wait_for(hold, std::chrono::milliseconds(milliseconds), signalled)) {
    return false;
  }
  // Still under the lock, so no second waiter can see the same signal.
  if (!m_manualReset) m_signalled = false;
  return true;
}

}  // namespace os
