// A queue that any thread may fill: a spin lock guards only each push and
// pop, and a semaphore counts the entries so that a reader never blocks on
// an empty queue.
#pragma once

#include <climits>
#include <deque>

#include "engine/core/thread/SpinLock.h"
#include "platform/os/Semaphore.h"

namespace qvl {

template <typename T>
class BlockingQueue_c {
 public:
  BlockingQueue_c() : m_count(0, INT_MAX) {}
  BlockingQueue_c(const BlockingQueue_c&) = delete;
  BlockingQueue_c& operator=(const BlockingQueue_c&) = delete;

  void Push(const T& value) {
    {
      SpinLockGuard_c hold(m_lock);
      m_items.push_back(value);
    }
    m_count.Signal();
  }

  // Takes the front entry when one is counted; false (value untouched) when
  // the queue is empty. Never waits.
  bool TryPop(T& value) {
    if (!m_count.TryWait()) return false;
    SpinLockGuard_c hold(m_lock);
    value = m_items.front();
    m_items.pop_front();
    return true;
  }

  // Takes the front entry, waiting without a time limit until one is there.
  void Pop(T& value) {
    m_count.Wait(os::kWaitForever);
    SpinLockGuard_c hold(m_lock);
    value = m_items.front();
    m_items.pop_front();
  }
  int Count() {
    SpinLockGuard_c hold(m_lock);
    return static_cast<int>(m_items.size());
  }

 private:
  // Counts up to INT_MAX: a count that stopped at a smaller limit would
  // leave the entries pushed beyond it in the queue for good.
  os::Semaphore m_count;
  SpinLock_c m_lock;
  std::deque<T> m_items;
};

}  // namespace qvl
