// Critical section of the engine: a re-entrant lock, and the scoped guard that
// the engine's systems take it through.
#pragma once

#include "platform/os/Mutex.h"

namespace qvl {

class CriticalSection_c {
 public:
  CriticalSection_c() = default;
  CriticalSection_c(const CriticalSection_c&) = delete;
  CriticalSection_c& operator=(const CriticalSection_c&) = delete;

  void Enter() { m_mutex.Lock(); }
  void Leave() { m_mutex.Unlock(); }
  bool TryEnter() { return m_mutex.TryLock(); }

 private:
  os::Mutex m_mutex;
};

// Enters the section when made; Unlock (or the destructor) leaves it once.
class ScopedLock_c {
 public:
  explicit ScopedLock_c(CriticalSection_c* section) : m_section(section), m_held(false) {
    if (m_section) {
      m_section->Enter();
      m_held = true;
    }
  }
  ~ScopedLock_c() { Unlock(); }
  ScopedLock_c(const ScopedLock_c&) = delete;
  ScopedLock_c& operator=(const ScopedLock_c&) = delete;

  void Unlock() {
    if (m_held) {
      m_held = false;
      m_section->Leave();
    }
  }

 private:
  CriticalSection_c* m_section;
  bool m_held;
};

}  // namespace qvl
