/*
 * Steps a Park-Miller state and scales it to unit floats or integer ranges. Each draw goes through
 * next, so all kinds of draw advance the same state. The game and platform generators are separate
 * objects, so draws from one do not shift the other.
 */
#include "platform/script/RandomGenerator.h"

void ParkMillerRandom::setSeed(int32_t seed) {
  int64_t state = static_cast<int64_t>(seed) % kModulus;
  // The remainder keeps the seed's sign, so -1 becomes 2147483646.
  if (state < 0) state += kModulus;
  m_state = state == 0 ? 1 : static_cast<int32_t>(state);
}

int32_t ParkMillerRandom::next() {
  // Schrage: 16807 * s mod m without overflow, with m = 127773 * 16807 + 2836.
  constexpr int32_t kMultiplier = 16807;
  constexpr int32_t kQuotient = 127773;
  constexpr int32_t kRemainder = 2836;
  int32_t high = m_state / kQuotient;
  int32_t low = m_state % kQuotient;
  // Both products fit in 32 bits, as low is at most 127772. State 127773 gives high 1 and low 0,
  // so -2836, which the next line wraps to 2147480811.
  int32_t next = kMultiplier * low - kRemainder * high;
  if (next <= 0) next += kModulus;
  m_state = next;
  return m_state;
}

float ParkMillerRandom::nextUnit() {
  // The few largest states round to 1 as a float: they give the float just below 1.
  constexpr float kBelowOne = 1.0f - 1.0f / 16777216.0f;
  float unit = static_cast<float>(static_cast<double>(next()) * (1.0 / 2147483648.0));
  return unit < 1.0f ? unit : kBelowOne;
}

int32_t ParkMillerRandom::nextInRange(int32_t low, int32_t high) {
  if (low > high) {
    int32_t swap = low;
    low = high;
    high = swap;
  }
  // 64 bits, because the span of the full int32_t range is 2^32. For 1 to 6 the span is 6, and a
  // draw of 16807 gives 1 + 1 = 2.
  int64_t span = static_cast<int64_t>(high) - low + 1;
  return static_cast<int32_t>(low + static_cast<int64_t>(static_cast<uint32_t>(next())) % span);
}

namespace Sim {
ParkMillerRandom& gameRandom() {
  static ParkMillerRandom generator;
  return generator;
}
}  // namespace Sim

namespace Platform {
ParkMillerRandom& random() {
  static ParkMillerRandom generator;
  return generator;
}

float getRandom() {
  return random().nextUnit();
}

void setRandomSeed(int32_t seed) {
  random().setSeed(seed);
  Sim::gameRandom().setSeed(seed);
}
}  // namespace Platform
