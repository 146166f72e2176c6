// WallItemGrid: the drawn wall items bucketed by the 64-unit cells their
// rectangles touch, so that a ray asks only the items along its way.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/graphics/SpatialHash.h"
#include "game/presentation/walls/WallRecords.h"

class WallItemGrid {
 public:
  static constexpr int kBuckets = 64;
  static constexpr float kCellSize = 64.0f;

  WallItemGrid();
  void Clear();
  // Enters the item under every cell of the rectangle.
  void Add(const WallRect_s& rect, std::int32_t item);
  // The items entered in the cells the segment crosses, each once, in
  // ascending order.
  std::vector<std::int32_t> AlongSegment(float x0, float y0, float x1, float y1) const;

 private:
  qvl::SpatialHash_c m_hash;
  // Per bucket: (cell key, item).
  std::vector<std::vector<std::pair<std::uint32_t, std::int32_t>>> m_buckets;
};
