// The Park-Miller minimal standard random generator (state x 16807 mod
// 2^31 - 1, Schrage's method), and the two process-wide generators the game
// draws from: the script engine's game generator (integer draws) and the
// platform generator (unit draws). setRandomSeed seeds both with one value.
#pragma once

#include <cstdint>

class ParkMillerRandom {
 public:
  static constexpr int32_t kModulus = 2147483647;  // 2^31 - 1

  explicit ParkMillerRandom(int32_t seed = 1) { setSeed(seed); }
  // A seed is taken modulo 2^31 - 1; 0 (which would repeat forever) becomes 1.
  void setSeed(int32_t seed);
  int32_t getSeed() const { return m_state; }
  // One step; returns the new state, 1 .. 2^31 - 2.
  int32_t next();
  // One step scaled by 2^-31, as a float in [0, 1).
  float nextUnit();
  // A value in [low, high] (the bounds in either order).
  int32_t nextInRange(int32_t low, int32_t high);

 private:
  int32_t m_state = 1;
};

namespace Sim {
// The script engine's game random generator.
ParkMillerRandom& gameRandom();
}  // namespace Sim

namespace Platform {
// The platform random generator.
ParkMillerRandom& random();
// A unit draw of the platform generator.
float getRandom();
// Seeds the platform generator, then the game generator, with the same seed.
void setRandomSeed(int32_t seed);
}  // namespace Platform
