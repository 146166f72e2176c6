#include "game/sim/TurnLength.h"

#include <cmath>

float wholeTickTurnLength(float lengthMs) {
  if (lengthMs == 0.0f || std::isnan(lengthMs)) return kStandardTurnLengthMs;
  // Lengths beyond any match are whole numbers already.
  if (lengthMs >= 16777216.0f) return lengthMs;
  const float ticks = std::floor(lengthMs / kTickMs);
  return ticks < 1.0f ? kTickMs : ticks * kTickMs;
}
