// deps: vorsk_game_ui
// The player's record from a server message: any text reads without a
// fault, and the reals it keeps are finite and fit a 32-bit number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ui/menus/ProfileRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ProfileRecord record(std::string_view(reinterpret_cast<const char*>(data), size));
  if (record.unavailable != 0) __builtin_trap();
  for (float value : {record.rating, record.ratingChange}) {
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0f) __builtin_trap();
  }
  return 0;
}
