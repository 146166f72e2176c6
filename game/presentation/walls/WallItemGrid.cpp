#include "game/presentation/walls/WallItemGrid.h"

#include <algorithm>

WallItemGrid::WallItemGrid() : m_buckets(kBuckets) {
  m_hash.SetCellSize(kCellSize, 1.0f / kCellSize);
}

void WallItemGrid::Clear() {
  for (auto& bucket : m_buckets) bucket.clear();
}

void WallItemGrid::Add(const WallRect_s& rect, std::int32_t item) {
  qvl::Vector_c<std::uint32_t> keys;
  m_hash.CollectCells(static_cast<float>(rect.minX), static_cast<float>(rect.minY),
                      static_cast<float>(rect.maxX), static_cast<float>(rect.maxY), keys);
  for (std::uint32_t key : keys) m_buckets[key % kBuckets].push_back({key, item});
}

std::vector<std::int32_t> WallItemGrid::AlongSegment(float x0, float y0, float x1, float y1) const {
  qvl::Vector_c<std::uint32_t> keys;
  m_hash.WalkSegment(x0, y0, x1, y1, keys);
  std::vector<std::int32_t> items;
  for (std::uint32_t key : keys)
    for (const auto& [cell, item] : m_buckets[key % kBuckets])
      if (cell == key) items.push_back(item);
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}
