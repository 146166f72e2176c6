// WallRectIndex: numbers (items, runs) filed by the four coordinates of a
// rectangle, so that a hand-off finds those of one rectangle without a scan
// of them all. A lookup gives them in ascending order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/presentation/walls/WallRecords.h"

class WallRectIndex {
 public:
  // Files the number under the rectangle; Finish sorts what was filed.
  void Add(const WallRect_s& rect, std::size_t number);
  void Finish();
  // The numbers filed under a rectangle with the same four coordinates (the
  // class is not compared), ascending: [first, last).
  std::pair<const std::size_t*, const std::size_t*> Find(const WallRect_s& rect) const;

 private:
  // The four coordinates as two words that compare as the coordinates do.
  struct Key {
    std::uint64_t x, y;
  };
  struct Entry {
    Key key;
    std::size_t number;
  };
  static Key keyOf(const WallRect_s& rect);

  std::vector<Entry> m_entries;
  std::vector<std::size_t> m_numbers;
};
