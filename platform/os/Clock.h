// Clocks: a monotonic high-resolution counter, a millisecond tick count,
// calendar time in seconds and the local date and time.
#pragma once

#include <cstdint>

namespace os {

// Monotonic counter in ticks of performanceFrequency() per second.
std::uint64_t performanceCounter();
std::uint64_t performanceFrequency();

// Milliseconds of the monotonic clock, wrapping at 2^32.
std::uint32_t tickCountMs();

// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t unixTime64();

struct LocalTime {
  int year;
  int month;  // 1-12
  int day;    // 1-31
  int hour;
  int minute;
  int second;
  int millisecond;
};

// The local date and time of the given calendar second and millisecond.
LocalTime localTimeOf(std::int64_t unixSeconds, int millisecond);
// The local date and time now.
LocalTime localTimeNow();

}  // namespace os
