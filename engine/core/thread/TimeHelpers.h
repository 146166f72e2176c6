// Platform time helpers: the local date and time, calendar seconds, the
// millisecond performance time, the global game-time counter, sleeping and
// ending the process.
#pragma once

#include <cstdint>

#include "engine/core/string/String.h"

namespace qvl {

struct DateTime_s {
  std::uint16_t year = 0;
  std::uint16_t month = 0;  // 1-12
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint32_t microseconds = 0;  // milliseconds x 1000
};

// Calendar second of 2004-12-23 00:00:00 UTC, the start of getSecsSince05.
inline constexpr std::int64_t kSecsSince05Epoch = 1103760000;

void getLocalDateTime(DateTime_s& dateTime);
std::int64_t getUnixTime64();
std::int32_t getUnixTime32();
// Seconds since 2004-12-23 00:00:00 UTC, now or at the given calendar second.
int getSecsSince05();
int secsSince05(std::int64_t unixTime);
// "year month day hour minute" of the local date now, or of the given one.
String_c getCurrentDate();
String_c formatDate(const DateTime_s& dateTime);
// Milliseconds of the performance counter, cut toward zero (wrapping at
// 32 bits).
int getPerformanceTimeMs();

// The global game-time counter: milliseconds of clamped real time, changed
// only on the main thread.
std::uint32_t getGlobalTimeCounter();
void advanceGlobalTimeCounter(std::uint32_t milliseconds);

// Sleeps the milliseconds; 0 only yields the time slice.
void sleepMilliseconds(int milliseconds);
// Ends the process at once with the code.
[[noreturn]] void exitProcess(int code);

// Formats into a buffer of at most 11 bytes (a name hash as "0x%08X" fits).
int formatShortText(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace qvl
