// qvl::DrawItemSorter_c: orders draw items by a 64-bit key given with each
// item, with a stable radix sort: items with equal keys keep the order in
// which they were added. Only the bytes in which the keys differ are sorted
// on. The sorter keeps its storage from one sort to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/memory/Vector.h"

namespace qvl {

class DrawItem_c;

class DrawItemSorter_c {
 public:
  // Forgets the items added so far.
  void Clear() { m_keyed.clear(); }
  void Add(std::uint64_t key, DrawItem_c* item) { m_keyed.push_back({key, item}); }
  // The added items, smallest key first, into the list.
  void SortInto(Vector_c<DrawItem_c*>& items);

 private:
  struct Keyed_s {
    std::uint64_t key;
    DrawItem_c* item;
  };

  void SortKeyed();

  std::vector<Keyed_s> m_keyed;
  std::vector<Keyed_s> m_scratch;
};

}  // namespace qvl
