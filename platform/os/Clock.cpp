/*
 * Reads the monotonic clock for counters and ticks and the real-time clock for calendar time, so
 * setting the system date does not disturb measured intervals.
 */
#include "platform/os/Clock.h"

#include <time.h>

namespace os {

std::uint64_t performanceCounter() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull +
         static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t performanceFrequency() {
  return 1000000000ull;
}

std::uint32_t tickCountMs() {
  // The cast keeps the low 32 bits, so the count returns to 0 after about 49.7 days; subtract two
  // counts as unsigned values to get an interval across the wrap.
  return static_cast<std::uint32_t>(performanceCounter() / 1000000ull);
}

std::int64_t unixTime64() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

LocalTime localTimeOf(std::int64_t unixSeconds, int millisecond) {
  time_t seconds = static_cast<time_t>(unixSeconds);
  tm parts{};
  localtime_r(&seconds, &parts);
  // tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     millisecond};
}

LocalTime localTimeNow() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return localTimeOf(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
}

}  // namespace os
