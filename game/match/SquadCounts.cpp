#include "game/match/SquadCounts.h"

#include <algorithm>

void SquadCounts::reset() {
  clear();
  m_limit = 10;
}

std::int32_t SquadCounts::total() const {
  std::int64_t sum = 0;
  for (std::int32_t c : m_counts) sum += c;
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

std::int32_t SquadCounts::get(int kind) const {
  return kind >= 0 && kind < kKinds ? m_counts[static_cast<std::size_t>(kind)] : 0;
}

void SquadCounts::clear() {
  m_counts.fill(0);
}

void SquadCounts::set(int kind, std::int32_t n) {
  if (kind < 0 || kind >= kKinds) return;
  auto& count = m_counts[static_cast<std::size_t>(kind)];
  count = 0;
  // The room the other kinds leave; a count near the largest int must not
  // push the total past what an int holds.
  const std::int32_t room = std::max(m_limit - total(), 0);
  count = std::clamp(n, 0, room);
}

void SquadCounts::setLimit(std::int32_t limit) {
  m_limit = std::max(limit, 0);
  while (total() > m_limit) {
    for (std::int32_t& count : m_counts) {
      if (count > 0) {
        --count;
        break;
      }
    }
  }
}
