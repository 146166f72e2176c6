// Semaphore, mutex and event of the engine, and the wait on either of the
// waitable ones.
#pragma once

#include <cstdint>

#include "platform/os/Event.h"
#include "platform/os/Mutex.h"
#include "platform/os/Semaphore.h"

namespace qvl {

// Wait time without a limit.
inline constexpr std::uint32_t kInfinite = os::kWaitForever;

class Semaphore_c {
 public:
  static constexpr int kMaximumCount = 32767;

  explicit Semaphore_c(int initialCount) : m_semaphore(initialCount, kMaximumCount) {}
  Semaphore_c(const Semaphore_c&) = delete;
  Semaphore_c& operator=(const Semaphore_c&) = delete;

  // Releases one count; false when the count is already at its maximum.
  bool Signal() { return m_semaphore.Signal(); }
  // Waits until signalled, in slices of the given milliseconds; every slice
  // that passes writes a warning with the seconds blocked so far to the debug
  // log. kInfinite waits without warnings. Always true.
  bool Wait(std::uint32_t sliceMilliseconds);

  os::Semaphore& Handle() { return m_semaphore; }

 private:
  os::Semaphore m_semaphore;
};

class Mutex_c {
 public:
  Mutex_c() = default;
  Mutex_c(const Mutex_c&) = delete;
  Mutex_c& operator=(const Mutex_c&) = delete;

  void Lock() { m_mutex.Lock(); }
  void Unlock() { m_mutex.Unlock(); }

 private:
  os::Mutex m_mutex;
};

// Manual-reset event: once signalled it stays so.
class Event_c {
 public:
  explicit Event_c(bool initiallySignalled) : m_event(true, initiallySignalled) {}
  Event_c(const Event_c&) = delete;
  Event_c& operator=(const Event_c&) = delete;

  void Signal() { m_event.Set(); }

  os::Event& Handle() { return m_event; }

 private:
  os::Event m_event;
};

// Waits at most the given milliseconds; true when the object was signalled
// (a semaphore gives up one count).
inline bool waitOnHandle(Event_c& event, std::uint32_t milliseconds) {
  return event.Handle().Wait(milliseconds);
}
inline bool waitOnHandle(Semaphore_c& semaphore, std::uint32_t milliseconds) {
  return semaphore.Handle().Wait(milliseconds);
}

}  // namespace qvl
