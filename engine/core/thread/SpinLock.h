// The engine's spin lock, for locks held a few instructions long.
#pragma once

#include "platform/os/SpinLock.h"

namespace qvl {

class SpinLock_c {
 public:
  SpinLock_c() = default;
  SpinLock_c(const SpinLock_c&) = delete;
  SpinLock_c& operator=(const SpinLock_c&) = delete;

  void Lock() { m_lock.Lock(); }
  // False at once when the lock is held.
  bool TryLock() { return m_lock.TryLock(); }
  void Unlock() { m_lock.Unlock(); }

 private:
  os::SpinLock m_lock;
};

// Holds a spin lock for the lifetime of the guard.
class SpinLockGuard_c {
 public:
  explicit SpinLockGuard_c(SpinLock_c& lock) : m_lock(lock) { m_lock.Lock(); }
  ~SpinLockGuard_c() { m_lock.Unlock(); }
  SpinLockGuard_c(const SpinLockGuard_c&) = delete;
  SpinLockGuard_c& operator=(const SpinLockGuard_c&) = delete;

 private:
  SpinLock_c& m_lock;
};

}  // namespace qvl
