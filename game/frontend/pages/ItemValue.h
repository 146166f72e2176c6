// The activation value of a page item (a double from the screen or a
// script) as a step or a row number: truncated toward zero and held in the
// range given, so no conversion or sum overflows.
#pragma once

#include <algorithm>
#include <cstdint>

inline std::int32_t itemValueToInt(double value, std::int32_t low = -0x7FFFFFFF - 1,
                                   std::int32_t high = 0x7FFFFFFF) {
  if (!(value == value)) return 0;  // not a number
  return static_cast<std::int32_t>(
      std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}
