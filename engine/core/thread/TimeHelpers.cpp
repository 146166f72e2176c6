/*
 * Converts the platform's clocks into the forms the engine uses: a date structure, 32-bit and
 * 64-bit calendar seconds, and milliseconds. The global time counter is separate from these clocks
 * and moves only when advanceGlobalTimeCounter is called.
 */
#include "engine/core/thread/TimeHelpers.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/thread/Thread.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"

namespace qvl {

namespace {
std::uint32_t g_globalTimeCounter = 0;
}

void getLocalDateTime(DateTime_s& dateTime) {
  os::LocalTime now = os::localTimeNow();
  dateTime.year = static_cast<std::uint16_t>(now.year);
  dateTime.month = static_cast<std::uint16_t>(now.month);
  dateTime.day = static_cast<std::uint16_t>(now.day);
  dateTime.hour = static_cast<std::uint16_t>(now.hour);
  dateTime.minute = static_cast<std::uint16_t>(now.minute);
  dateTime.second = static_cast<std::uint16_t>(now.second);
  // The source has millisecond resolution, so 250 ms becomes 250000 and the last three digits are
  // zero.
  dateTime.microseconds = static_cast<std::uint32_t>(now.millisecond) * 1000u;
}

std::int64_t getUnixTime64() {
  return os::unixTime64();
}

std::int32_t getUnixTime32() {
  // Keeps the low 32 bits by way of the unsigned type.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(getUnixTime64()));
}

int secsSince05(std::int64_t unixTime) {
  // A time 60 seconds after the epoch, 1103760060, gives 60; earlier times give negative values.
  return static_cast<int>(static_cast<std::uint32_t>(unixTime - kSecsSince05Epoch));
}

int getSecsSince05() {
  return secsSince05(getUnixTime64());
}

String_c formatDate(const DateTime_s& dateTime) {
  char text[128];
  std::snprintf(text, sizeof(text), "%i %i %i %i %i", dateTime.year, dateTime.month, dateTime.day,
                dateTime.hour, dateTime.minute);
  return String_c(text);
}

String_c getCurrentDate() {
  DateTime_s now;
  getLocalDateTime(now);
  return formatDate(now);
}

int getPerformanceTimeMs() {
  // Divides in floating point to keep the fraction: 3000000 ticks at 10000000 per second are 300
  // ms.
  double ms = static_cast<double>(getPerformanceCounter()) /
              static_cast<double>(getPerformanceFrequency()) * 1000.0;
  // Through 64 bits, so that a long uptime wraps instead of overflowing.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(ms)));
}

std::uint32_t getGlobalTimeCounter() {
  return g_globalTimeCounter;
}
void advanceGlobalTimeCounter(std::uint32_t milliseconds) {
  // Unsigned addition wraps to 0 after 4294967295, so compare times by their unsigned difference.
  g_globalTimeCounter += milliseconds;
}

void sleepMilliseconds(int milliseconds) {
  sleepMicroseconds(milliseconds * 1000);
}

void exitProcess(int code) {
  os::exitProcess(code);
}

int formatShortText(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The limit of 11 includes the terminating NUL, leaving 10 characters. The result is the
  // untruncated length, so 11 or more means the text was cut, and a negative value means a
  // formatting error.
  int written = std::vsnprintf(buffer, 11, format, args);
  va_end(args);
  return written;
}

}  // namespace qvl
