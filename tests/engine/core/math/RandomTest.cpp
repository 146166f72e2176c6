/*
 * Pins down a random generator with two 32-bit state words: the exact sequence, the seeding rules
 * and how a draw becomes an integer or a float. Many tests run a twin with the same seeds and
 * rebuild the expected value from its raw draws, so the number of steps a call takes is checked as
 * well. A changed step count would shift every later value of a seeded sequence.
 */
#include "engine/core/math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

using qvl::Random_c;

TEST(RandomTest, OneStepFromOneAndOne) {
  Random_c r(1, 1);
  // After this step the high half of the output equals state A, 19599 = 0x4C8F, and the low half
  // state B, 31059 = 0x7953.
  EXPECT_EQ(r.Next(), 0x4C8F7953u);
  EXPECT_EQ(r.StateA(), 19599u);
  EXPECT_EQ(r.StateB(), 31059u);
}

TEST(RandomTest, SequenceFromAKnownSeed) {
  Random_c r(12345, 67890);
  const std::uint32_t expected[] = {0xDBD79D37u, 0xAF84FC30u, 0x7C7ABE11u, 0xF4A32007u,
                                    0x30460B59u};
  for (std::uint32_t value : expected) EXPECT_EQ(r.Next(), value);
}

TEST(RandomTest, ZeroSeedRule) {
  Random_c r(5, 0);
  // A zero second seed is replaced by a value derived from the first: 5 gives its bitwise
  // complement. With 0x80000000 the state word stays 0, and a non-zero second seed is used as it
  // is.
  EXPECT_EQ(r.StateB(), 0xFFFFFFFAu);
  r.SetSeed(0x80000000u, 0);
  EXPECT_EQ(r.StateB(), 0u);
  r.SetSeed(7, 9);
  EXPECT_EQ(r.StateB(), 9u);
}

TEST(RandomTest, NextIntByKindOfBound) {
  Random_c r(777, 999);
  Random_c twin(777, 999);
  // A bound of 0 returns the whole draw; powers of two mask it, and 100 takes the remainder.
  EXPECT_EQ(r.NextInt(0), twin.Next());
  EXPECT_EQ(r.NextInt(8), twin.Next() & 7u);
  EXPECT_EQ(r.NextInt(100), twin.Next() % 100u);
  // Bounds below 32 that are no power of two reject draws beyond the last
  // whole multiple.
  std::uint32_t divisor = 0xFFFFFFFFu / 10u;
  std::uint32_t expected;
  // The divisor is 429496729, so draws from 4294967290 upwards give a quotient of 10 and are drawn
  // again. The quotient is the result here, not the remainder.
  do {
    expected = twin.Next() / divisor;
  } while (expected >= 10u);
  EXPECT_EQ(r.NextInt(10), expected);
  // Equal states show that both used the same number of draws, including rejected ones.
  EXPECT_EQ(r.StateA(), twin.StateA());
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(r.NextInt(10), 10u);
    EXPECT_LT(r.NextInt(1000), 1000u);
  }
}

TEST(RandomTest, NextIntBetweenTakesTheLowerBound) {
  Random_c r(42, 43);
  Random_c twin(42, 43);
  EXPECT_EQ(r.NextIntBetween(3, 10), 3 + static_cast<std::int32_t>(twin.NextInt(7)));
  // Swapped bounds are put in order first, so the result is the same range of 3 to 9, with 10
  // excluded.
  EXPECT_EQ(r.NextIntBetween(10, 3), 3 + static_cast<std::int32_t>(twin.NextInt(7)));
  EXPECT_EQ(r.NextIntBetween(-5, 5), -5 + static_cast<std::int32_t>(twin.NextInt(10)));
  // Equal bounds give the bound and still take one step.
  EXPECT_EQ(r.NextIntBetween(5, 5), 5);
  twin.Next();
  EXPECT_EQ(r.Next(), twin.Next());
  for (int i = 0; i < 1000; ++i) {
    std::int32_t v = r.NextIntBetween(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
}

TEST(RandomTest, FloatsFollowTheStep) {
  Random_c r(1, 1);
  // 0x4C8F7953 / 2^32, in single precision.
  EXPECT_EQ(r.NextUnitFloat(), static_cast<float>(0x4C8F7953u / 4294967296.0));
  r.SetSeed(1, 1);
  // 429496729.6 is 2^32 / 10, which scales the draw to the range up to 10.
  EXPECT_EQ(r.NextFloat(10.0f), static_cast<float>(0x4C8F7953u / 429496729.6));
  r.SetSeed(1, 1);
  float f = r.NextFloatBetween(2.0f, 4.0f);
  EXPECT_EQ(f, 2.0f + static_cast<float>(0x4C8F7953u / 2147483648.0));
  for (int i = 0; i < 1000; ++i) {
    float x = r.NextFloat(3.0f);
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 3.0f);
    float u = r.NextUnitFloat();
    EXPECT_GE(u, 0.0f);
    // The upper bound is included: a draw near 2^32 rounds up to exactly 1 in single precision.
    EXPECT_LE(u, 1.0f);
  }
}

TEST(RandomTest, SeedFromGlobalMixesAStepWithTheInstanceCounter) {
  constexpr std::uint64_t kMix = 0x7FFFFFFFFFFFFFE7ull;
  std::uint64_t inverse = kMix;  // inverse of the odd multiplier modulo 2^64
  // Newton's iteration doubles the number of correct low bits each round. An odd number is its own
  // inverse modulo 8, so 3 bits grow to 96 in five rounds, and six are more than enough for 64.
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMix * inverse;
  // Recovers the counter by undoing the seeding: the seeded state, with B as the high half, is the
  // global state plus the counter times the multiplier, modulo 2^64. Unsigned wrap-around makes
  // the subtraction valid.
  auto counterOf = [&](const Random_c& seeded, const Random_c& globalAfter) {
    std::uint64_t base =
        (static_cast<std::uint64_t>(globalAfter.StateB()) << 32) | globalAfter.StateA();
    std::uint64_t sum = (static_cast<std::uint64_t>(seeded.StateB()) << 32) | seeded.StateA();
    return (sum - base) * inverse;
  };
  Random_c first, second;
  first.SeedFromGlobal();
  // Keeps a copy, because the next seeding moves the global generator on.
  Random_c afterFirst = Random_c::GetGlobal();
  second.SeedFromGlobal();
  Random_c afterSecond = Random_c::GetGlobal();
  Random_c stepped = afterFirst;
  stepped.Next();
  EXPECT_EQ(stepped.StateA(), afterSecond.StateA());
  EXPECT_EQ(stepped.StateB(), afterSecond.StateB());
  // Each seeding adds 1 to the counter, so two instances differ by more than the single global
  // step.
  EXPECT_EQ(counterOf(second, afterSecond), counterOf(first, afterFirst) + 1);
  EXPECT_NE(first.Next(), second.Next());
}
