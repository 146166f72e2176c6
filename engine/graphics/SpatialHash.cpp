#include "engine/graphics/SpatialHash.h"

#include <cmath>
#include <limits>

namespace qvl {

namespace {

constexpr std::uint32_t kKeyX = 1997;
constexpr std::uint32_t kKeyY = 2659;
constexpr std::uint32_t kKeyBase = 4662;

bool allFinite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

std::int32_t stepToward(std::int32_t from, std::int32_t to) {
  return to > from ? 1 : (to < from ? -1 : 0);
}

// The parameter along the segment at which it first leaves the start cell on
// one axis, and the parameter step of one cell; the largest float and 0 when
// the segment does not move on that axis.
void axisCrossing(float from, float to, float cellSize, float& tMax, float& tDelta) {
  if (to == from) {
    tMax = std::numeric_limits<float>::max();
    tDelta = 0;
    return;
  }
  const float length = std::fabs(to - from);
  const float base = std::floor(from / cellSize) * cellSize;
  tMax = (to < from ? from - base : base + cellSize - from) / length;
  tDelta = cellSize / length;
}

}  // namespace

std::uint32_t SpatialHash_c::CellKey(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(x) * kKeyX + static_cast<std::uint32_t>(y) * kKeyY + kKeyBase;
}

std::int32_t SpatialHash_c::CellIndex(float scaled) {
  const double cell = std::floor(static_cast<double>(scaled));
  if (!(cell > std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (cell >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(cell);
}

void SpatialHash_c::Clear() {
  m_cellSize = 0;
  m_invCellSize = 0;
}

void SpatialHash_c::CollectCells(float x0, float y0, float x1, float y1,
                                 Vector_c<std::uint32_t>& keys) const {
  if (!allFinite(x0, y0, x1, y1)) return;
  const std::int64_t cx0 = CellIndex(x0 * m_invCellSize);
  const std::int64_t cx1 = CellIndex(x1 * m_invCellSize);
  const std::int64_t cy0 = CellIndex(std::ceil(y0) * m_invCellSize);
  const std::int64_t cy1 = CellIndex(std::ceil(y1) * m_invCellSize);
  for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
    for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
      keys.PushBack(CellKey(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)));
    }
  }
}

void SpatialHash_c::WalkSegment(float x0, float y0, float x1, float y1,
                                Vector_c<std::uint32_t>& keys) const {
  if (!allFinite(x0, y0, x1, y1)) return;
  std::int32_t cx = CellIndex(x0 * m_invCellSize);
  std::int32_t cy = CellIndex(y0 * m_invCellSize);
  const std::int32_t ex = CellIndex(x1 * m_invCellSize);
  const std::int32_t ey = CellIndex(y1 * m_invCellSize);
  // The steps point from the start cell to the end cell, so that every step
  // brings the walk nearer its end whatever the cell size.
  const std::int32_t stepX = stepToward(cx, ex);
  const std::int32_t stepY = stepToward(cy, ey);
  float tMaxX = 0;
  float tDeltaX = 0;
  float tMaxY = 0;
  float tDeltaY = 0;
  axisCrossing(x0, x1, m_cellSize, tMaxX, tDeltaX);
  axisCrossing(y0, y1, m_cellSize, tMaxY, tDeltaY);
  for (;;) {
    keys.PushBack(CellKey(cx, cy));
    if (cx == ex && cy == ey) return;
    if (tMaxY >= tMaxX && cx != ex) {
      cx += stepX;
      tMaxX += tDeltaX;
    } else if (cy != ey) {
      cy += stepY;
      tMaxY += tDeltaY;
    } else {
      // The end row was reached before the end column: go on along x.
      cx += stepX;
      tMaxX += tDeltaX;
    }
  }
}

}  // namespace qvl
