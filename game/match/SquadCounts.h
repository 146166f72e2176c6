// SquadCounts: one side's unit counts in the order machine gunner, shotgunner,
// sniper, rocket man, grenadier, never more in total than the limit.
#pragma once

#include <array>
#include <cstdint>

class SquadCounts {
 public:
  static constexpr int kKinds = 5;
  enum Kind { kMachineGun = 0, kShotGun = 1, kSniper = 2, kRocket = 3, kGrenade = 4 };

  // Counts 0, limit 10.
  void reset();
  std::int32_t total() const;
  // 0 for a kind outside 0..4.
  std::int32_t get(int kind) const;
  void clear();
  // Count `kind` = n, lowered by what the total then passes the limit. A
  // negative n counts as 0; a kind outside 0..4 is ignored.
  void set(int kind, std::int32_t n);
  // While the total passes the new limit, the first positive count loses one.
  void setLimit(std::int32_t limit);
  std::int32_t getLimit() const { return m_limit; }

 private:
  std::array<std::int32_t, kKinds> m_counts{};
  std::int32_t m_limit = 10;
};
