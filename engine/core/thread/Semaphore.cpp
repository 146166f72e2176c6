/*
 * Turns one long wait into repeated timed waits, so that a blocked thread reports itself in the
 * debug log.
 */
#include "engine/core/thread/Semaphore.h"

#include <cstdio>

#include "platform/os/DebugLog.h"

namespace qvl {

bool Semaphore_c::Wait(std::uint32_t sliceMilliseconds) {
  if (sliceMilliseconds == kInfinite) return m_semaphore.Wait(kInfinite);
  std::uint64_t blocked = 0;
  while (!m_semaphore.Wait(sliceMilliseconds)) {
    blocked += sliceMilliseconds;
    char message[4096];
    // Adding 500 rounds to the nearest second: 1400 ms prints 1, 1500 ms prints 2.
    std::snprintf(message, sizeof(message), "Warning, blocked on semaphore for %i seconds\n",
                  static_cast<int>((blocked + 500) / 1000));
    os::debugLog(message);
  }
  return true;
}

}  // namespace qvl
