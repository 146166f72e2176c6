// Re-entrant mutex: the thread that holds it may lock it again and must
// unlock it as often. Stands in for both the critical sections and the mutex
// objects the engine uses.
#pragma once

#include <mutex>

namespace os {

class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() { m_mutex.lock(); }
  void Unlock() { m_mutex.unlock(); }
  bool TryLock() { return m_mutex.try_lock(); }

 private:
  std::recursive_mutex m_mutex;
};

}  // namespace os
