// The scripts' clock functions: seconds since the engine's epoch and the
// local date.
#include <cstdio>

#include "engine/core/thread/TimeHelpers.h"
#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerTimeConsoleFunctions);

// Seconds since 2004-12-23 00:00:00 UTC.
CONSOLE_FUNCTION(getSecsSince05, int, 1, 1, "") {
  return qvl::getSecsSince05();
}

// The local date as year, month, day, hour and minute.
CONSOLE_FUNCTION(getCurrentDate, const char*, 1, 1, "") {
  char* result = Con::allocateReturnBuffer(128);
  qvl::String_c date = qvl::getCurrentDate();
  std::snprintf(result, 128, "%s", date.Data());
  return result;
}
