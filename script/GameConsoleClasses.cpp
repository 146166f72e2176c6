// Console entries registered beside the game's console classes: the "Audio"
// console group (its functions are the sound code's) and the two date
// functions. Each game class registers its own record in its own file with
// IMPLEMENT_CONSOLE_CLASS.
#include <cstdio>
#include <ctime>

#include "platform/script/Console.h"

CONSOLE_GROUP_BEGIN(Audio, "QVL Audio functions.");
CONSOLE_GROUP_END(Audio);

namespace {

// 00:00:00 UTC on 23 December 2004, the epoch of getSecsSince05.
constexpr int64_t kEpoch05 = 1103760000;

}  // namespace

CONSOLE_FUNCTION(getSecsSince05, int32_t, 1, 1, "") {
  return static_cast<int32_t>(static_cast<int64_t>(std::time(nullptr)) - kEpoch05);
}

CONSOLE_FUNCTION(getCurrentDate, const char*, 1, 1, "") {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char* out = Con::allocateReturnBuffer(128);
  std::snprintf(out, 128, "%i %i %i %i %i", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return out;
}
