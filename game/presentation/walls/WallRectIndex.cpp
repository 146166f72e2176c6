/*
 * Sorts numbers by rectangle and finds those of one rectangle by binary search. Add collects,
 * Finish sorts and copies the numbers out, and Find relies on both arrays having the same order,
 * so Finish must run after the last Add.
 */
#include "game/presentation/walls/WallRectIndex.h"

#include <algorithm>

namespace {

// A signed coordinate as an unsigned one of the same order.
std::uint64_t ordered(std::int32_t value) {
  // Flipping the top bit puts negatives below positives: -1 becomes 0x7FFFFFFF and 0 becomes
  // 0x80000000.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) ^ 0x80000000u);
}

}  // namespace

WallRectIndex::Key WallRectIndex::keyOf(const WallRect_s& rect) {
  return {ordered(rect.minX) << 32 | ordered(rect.maxX), ordered(rect.minY) << 32 | ordered(rect.maxY)};
}

void WallRectIndex::Add(const WallRect_s& rect, std::size_t number) {
  m_entries.push_back({keyOf(rect), number});
}

void WallRectIndex::Finish() {
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key.x != b.key.x) return a.key.x < b.key.x;
    if (a.key.y != b.key.y) return a.key.y < b.key.y;
    return a.number < b.number;
  });
  m_numbers.clear();
  m_numbers.reserve(m_entries.size());
  for (const Entry& entry : m_entries) m_numbers.push_back(entry.number);
}

std::pair<const std::size_t*, const std::size_t*> WallRectIndex::Find(const WallRect_s& rect) const {
  // The number 0 is a filler; the comparison looks at the key alone.
  const Entry wanted{keyOf(rect), 0};
  const auto [low, high] = std::equal_range(
      m_entries.begin(), m_entries.end(), wanted, [](const Entry& a, const Entry& b) {
        return a.key.x != b.key.x ? a.key.x < b.key.x : a.key.y < b.key.y;
      });
  const std::size_t* numbers = m_numbers.data();
  return {numbers + (low - m_entries.begin()), numbers + (high - m_entries.begin())};
}
