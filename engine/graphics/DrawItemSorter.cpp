/*
 * Sorts keyed items one byte at a time, lowest byte first, and swaps the two vectors after each
 * pass, so the latest order is back in m_keyed for SortInto to copy out.
 */
#include "engine/graphics/DrawItemSorter.h"

#include <utility>

namespace qvl {

void DrawItemSorter_c::SortInto(Vector_c<DrawItem_c*>& items) {
  SortKeyed();
  items.SetCount(static_cast<std::int32_t>(m_keyed.size()));
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    items[i] = m_keyed[static_cast<std::size_t>(i)].item;
  }
}

void DrawItemSorter_c::SortKeyed() {
  if (m_keyed.size() < 2) return;
  std::uint64_t anySet = 0;
  std::uint64_t allSet = ~std::uint64_t{0};
  for (const Keyed_s& entry : m_keyed) {
    anySet |= entry.key;
    allSet &= entry.key;
  }
  // A byte that every key shares leaves the order as it is.
  const std::uint64_t differing = anySet ^ allSet;
  m_scratch.resize(m_keyed.size());
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xFF) == 0) continue;
    std::size_t counts[256] = {};
    for (const Keyed_s& entry : m_keyed) ++counts[(entry.key >> shift) & 0xFF];
    // Turns the counts into the first slot for each byte value. For bytes 5, 3, 5, value 3 starts
    // at 0 and value 5 at 1. The slot advances with each placement, so equal bytes keep their
    // order and earlier passes are preserved.
    std::size_t start = 0;
    for (std::size_t& count : counts) {
      const std::size_t next = start + count;
      count = start;
      start = next;
    }
    for (const Keyed_s& entry : m_keyed) m_scratch[counts[(entry.key >> shift) & 0xFF]++] = entry;
    std::swap(m_keyed, m_scratch);
  }
}

}  // namespace qvl
