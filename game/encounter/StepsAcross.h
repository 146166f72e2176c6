// Loops that walk an extent in float steps count their steps: far from the
// origin a small step no longer moves a float position, so a loop that
// trusts the position alone would never end. Whatever the coordinates of a
// file, a turn or a console argument, such a loop stops after the steps its
// extent needs, and never after more than kMaxStepsAcross.
#pragma once

#include <cmath>
#include <cstdint>

inline constexpr std::int32_t kMaxStepsAcross = 1024;

// The steps of size step that cross extent, one more for rounding, at most
// kMaxStepsAcross; 0 when the extent or the step is not a positive number.
inline std::int32_t stepsAcross(float extent, float step) {
  if (!(extent > 0.0f) || !(step > 0.0f)) return 0;
  const double steps = std::ceil(static_cast<double>(extent) / static_cast<double>(step)) + 1.0;
  return steps < kMaxStepsAcross ? static_cast<std::int32_t>(steps) : kMaxStepsAcross;
}
