// Spin lock on one 32-bit word (1 = free, 0 = held). A thread that keeps
// failing yields its time slice now and then so that a holder that was
// descheduled can run.
#pragma once

#include <atomic>
#include <cstdint>

namespace os {

void yieldThread();

// Tells the processor that the thread is spinning on a lock or a counter.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

class SpinLock {
 public:
  // Failed attempts after which a spinning thread yields once.
  static constexpr std::uint32_t kSpinsBeforeYield = 1048575;

  SpinLock() = default;
  SpinLock(const SpinLock&) = delete;
  SpinLock& operator=(const SpinLock&) = delete;

  // A free lock is taken with one compare-exchange, so that its cache line,
  // when another processor has it, moves once.
  void Lock() {
    std::uint32_t failures = 0;
    for (;;) {
      std::uint32_t expected = 1;
      if (m_word.compare_exchange_weak(expected, 0, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
        return;
      }
      // Until the word reads free again, failed tries only read it, so the
      // holder's cache line is not fought over while it works.
      do {
        cpuRelax();
        if (++failures == kSpinsBeforeYield) {
          failures = 0;
          yieldThread();
        }
      } while (m_word.load(std::memory_order_relaxed) != 1);
    }
  }
  // A lock that reads held is not tried: a failed compare-exchange still
  // takes the holder's cache line away from it.
  bool TryLock() {
    if (m_word.load(std::memory_order_relaxed) != 1) return false;
    std::uint32_t expected = 1;
    return m_word.compare_exchange_strong(expected, 0, std::memory_order_acquire,
                                          std::memory_order_relaxed);
  }
  void Unlock() { m_word.store(1, std::memory_order_release); }

 private:
  std::atomic<std::uint32_t> m_word{1};
};

}  // namespace os
