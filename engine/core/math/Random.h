// qvl::Random_c: two 16-bit multiply-with-carry generators. Each state word
// holds a 16-bit value in its low half and the carry in its high half. Game
// logic that must repeat from a seed draws from it, so the arithmetic is
// fixed exactly.
#pragma once

#include <cstdint>

namespace qvl {

class Random_c {
 public:
  // A fixed seed (1, 1); call SetSeed or SeedFromGlobal for another.
  Random_c() : Random_c(1, 1) {}
  Random_c(std::uint32_t a, std::uint32_t b) { SetSeed(a, b); }

  // A zero b with a below 0x80000000 becomes NOT a.
  void SetSeed(std::uint32_t a, std::uint32_t b);
  // Seeds from the 64-bit performance counter.
  void SeedFromCounter();
  // Seeds from one step of the global generator mixed with a global instance
  // counter, so that generators seeded one after another differ.
  void SeedFromGlobal();
  // The process-wide generator, seeded from the performance counter on first
  // use. Its state is not locked.
  static Random_c& GetGlobal();

  // One step: the next 32-bit value.
  std::uint32_t Next();
  // A value in [0, bound); bound 0 gives the whole 32-bit value.
  std::uint32_t NextInt(std::uint32_t bound);
  // min(a, b) + NextInt(|a - b|); a when a equals b.
  std::int32_t NextIntBetween(std::int32_t a, std::int32_t b);
  // A float in [0, max] (max itself can occur through rounding).
  float NextFloat(float max);
  // A float from a towards b.
  float NextFloatBetween(float a, float b);
  // A float in [0, 1].
  float NextUnitFloat();

  std::uint32_t StateA() const { return m_a; }
  std::uint32_t StateB() const { return m_b; }

 private:
  std::uint32_t m_a;
  std::uint32_t m_b;
};

}  // namespace qvl
