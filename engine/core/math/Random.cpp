/*
 * Produces repeatable pseudo-random numbers from two state words. Every draw goes through Next and
 * takes one step, except that NextInt may step again for small bounds, so changing the number or
 * order of draws changes all later results. Seeding from the global generator advances that shared
 * generator too.
 */
#include "engine/core/math/Random.h"

#include <atomic>

#include "platform/os/Clock.h"

namespace qvl {
namespace {

std::atomic<std::uint32_t> g_instanceCounter{0};

}  // namespace

void Random_c::SetSeed(std::uint32_t a, std::uint32_t b) {
  // A state word of 0 stays 0 in Next, so half of the output would be constant. With a = 5, b
  // becomes 0xFFFFFFFA.
  if (b == 0 && a < 0x80000000u) b = ~a;
  m_a = a;
  m_b = b;
}

void Random_c::SeedFromCounter() {
  std::uint64_t counter = os::performanceCounter();
  std::uint32_t lo = static_cast<std::uint32_t>(counter);
  std::uint32_t hi = static_cast<std::uint32_t>(counter >> 32);
  SetSeed(lo, hi ^ ~lo);
}

Random_c& Random_c::GetGlobal() {
  static Random_c global = [] {
    Random_c seeded;
    seeded.SeedFromCounter();
    return seeded;
  }();
  return global;
}

void Random_c::SeedFromGlobal() {
  Random_c& global = GetGlobal();
  // Stepping first gives successive callers different global states to mix from.
  global.Next();
  std::uint64_t counter = g_instanceCounter.load();
  std::uint64_t sum = ((static_cast<std::uint64_t>(global.m_b) << 32) | global.m_a) +
                      counter * 0x7FFFFFFFFFFFFFE7ull;
  SetSeed(static_cast<std::uint32_t>(sum), static_cast<std::uint32_t>(sum >> 32));
  g_instanceCounter.fetch_add(1);
}

std::uint32_t Random_c::Next() {
  // The low half is multiplied and the old carry added. The result fits 32 bits, as 65535 · 31059
  // + 65535 is below 2^32.
  m_a = (m_a & 0xFFFFu) * 19599u + (m_a >> 16);
  m_b = (m_b & 0xFFFFu) * 31059u + (m_b >> 16);
  return (m_a << 16) + (m_b & 0xFFFFu);
}

std::uint32_t Random_c::NextInt(std::uint32_t bound) {
  // True for powers of two, where a mask suffices, and for 0, where bound - 1 wraps to a mask of
  // all ones.
  if ((bound & (0u - bound)) == bound) return Next() & (bound - 1);
  if (bound < 32) {
    // Draws that would make the shares uneven are rejected. For bound 10 the divisor is 429496729,
    // and the draws from 4294967290 up give quotient 10 and are repeated.
    std::uint32_t divisor = 0xFFFFFFFFu / bound;
    for (;;) {
      std::uint32_t quotient = Next() / divisor;
      if (quotient < bound) return quotient;
    }
  }
  return Next() % bound;
}

std::int32_t Random_c::NextIntBetween(std::int32_t a, std::int32_t b) {
  if (a == b) {
    // The step is still taken so that the draws after it stay the same.
    Next();
    return a;
  }
  std::int32_t low = b > a ? a : b;
  std::int32_t high = b > a ? b : a;
  // Unsigned arithmetic keeps the widest span from overflowing. The upper end is left out: 3 and 7
  // give 3 to 6.
  std::uint32_t span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + NextInt(span));
}

float Random_c::NextFloat(float max) {
  double x = Next();
  float divisor = static_cast<float>(4294967296.0 / max);
  return static_cast<float>(x / divisor);
}

float Random_c::NextFloatBetween(float a, float b) {
  double x = Next();
  float span = b - a;
  float divisor = static_cast<float>(4294967296.0 / span);
  return a + static_cast<float>(x / divisor);
}

float Random_c::NextUnitFloat() {
  return static_cast<float>(static_cast<double>(Next()) * (1.0 / 4294967296.0));
}

}  // namespace qvl
