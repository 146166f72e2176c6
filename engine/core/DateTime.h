// A local date and time as the platform time helpers give it.
#pragma once

#include <cstdint>

#include "platform/os/Clock.h"

namespace qvl {

struct DateTime_s {
  uint16_t year = 0;
  uint16_t month = 0;  // 1-12
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint32_t microseconds = 0;  // milliseconds x 1000
};

// Fills the record from the local clock.
inline void getLocalDateTime(DateTime_s& dateTime) {
  const os::LocalTime now = os::localTimeNow();
  dateTime.year = static_cast<uint16_t>(now.year);
  dateTime.month = static_cast<uint16_t>(now.month);
  dateTime.day = static_cast<uint16_t>(now.day);
  dateTime.hour = static_cast<uint16_t>(now.hour);
  dateTime.minute = static_cast<uint16_t>(now.minute);
  dateTime.second = static_cast<uint16_t>(now.second);
  dateTime.microseconds = static_cast<uint32_t>(now.millisecond) * 1000;
}

}  // namespace qvl
