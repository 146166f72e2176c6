// WallItemGrid: the drawn wall items filed by the square cells their
// rectangles touch, so that a ray asks only the items along its way, cell by
// cell from its start, and can stop as soon as it has its answer.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/presentation/walls/WallRecords.h"

class WallItemGrid {
 public:
  static constexpr float kCellSize = 64.0f;

  // Forgets every item and cell.
  void Clear();
  // Enters the item under every cell of the rectangle (its edges included).
  void Add(const WallRect_s& rect, std::int32_t item);
  // Files the items entered since Clear under their cells. The cells are
  // 64 units wide, or wider when the items spread so far that the grid would
  // hold more than kMaxCells.
  void Finish();

  float GetCellSize() const { return m_cellSize; }

  // Walks the cells the segment crosses, from the start cell to the end cell,
  // and calls visit(first, last, leave) for each cell inside the grid with
  // its items [first, last) in the order they were entered and the segment's
  // parameter (0 at its start, 1 at its end) where it leaves the cell. The
  // walk stops when visit returns true. An item touching several cells comes
  // once for each. Non-finite ends walk nothing.
  template <class Visit>
  void Walk(float x0, float y0, float x1, float y1, Visit&& visit) const;

 private:
  static constexpr std::int64_t kMaxCells = 1 << 16;

  struct Entry {
    WallRect_s rect;
    std::int32_t item;
  };

  // The index of the cell the scaled coordinate falls in, held to the 32-bit
  // range.
  static std::int32_t cellIndex(float scaled);
  static std::int32_t stepToward(std::int32_t from, std::int32_t to) {
    return to > from ? 1 : (to < from ? -1 : 0);
  }
  // The parameter at which the segment first leaves its start cell on one
  // axis, and the parameter step of one cell; the largest float and 0 when
  // it does not move on that axis.
  static void axisCrossing(float from, float to, float cellSize, float& leave, float& step);

  std::vector<Entry> m_entered;
  float m_cellSize = kCellSize;
  std::int32_t m_firstColumn = 0;
  std::int32_t m_firstRow = 0;
  std::int64_t m_columns = 0;
  std::int64_t m_rows = 0;
  // Per cell, row by row: where its items start in m_cellItems (one more
  // entry closes the last cell).
  std::vector<std::int32_t> m_cellStart;
  std::vector<std::int32_t> m_cellItems;
};

template <class Visit>
void WallItemGrid::Walk(float x0, float y0, float x1, float y1, Visit&& visit) const {
  if (m_cellStart.empty()) return;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const float inverse = 1.0f / m_cellSize;
  std::int32_t cx = cellIndex(x0 * inverse);
  std::int32_t cy = cellIndex(y0 * inverse);
  const std::int32_t ex = cellIndex(x1 * inverse);
  const std::int32_t ey = cellIndex(y1 * inverse);
  // The steps point from the start cell to the end cell, so that every step
  // brings the walk nearer its end.
  const std::int32_t stepX = stepToward(cx, ex);
  const std::int32_t stepY = stepToward(cy, ey);
  float leaveX = 0.0f, deltaX = 0.0f, leaveY = 0.0f, deltaY = 0.0f;
  axisCrossing(x0, x1, m_cellSize, leaveX, deltaX);
  axisCrossing(y0, y1, m_cellSize, leaveY, deltaY);
  for (;;) {
    const std::int64_t column = static_cast<std::int64_t>(cx) - m_firstColumn;
    const std::int64_t row = static_cast<std::int64_t>(cy) - m_firstRow;
    if (column >= 0 && column < m_columns && row >= 0 && row < m_rows) {
      const auto cell = static_cast<std::size_t>(row * m_columns + column);
      const std::int32_t* items = m_cellItems.data();
      if (visit(items + m_cellStart[cell], items + m_cellStart[cell + 1],
                leaveX < leaveY ? leaveX : leaveY))
        return;
    }
    if (cx == ex && cy == ey) return;
    if (leaveY >= leaveX && cx != ex) {
      cx += stepX;
      leaveX += deltaX;
    } else if (cy != ey) {
      cy += stepY;
      leaveY += deltaY;
    } else {
      // The end row was reached before the end column: go on along x.
      cx += stepX;
      leaveX += deltaX;
    }
  }
}

inline std::int32_t WallItemGrid::cellIndex(float scaled) {
  const double cell = std::floor(static_cast<double>(scaled));
  if (!(cell > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (cell >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(cell);
}

inline void WallItemGrid::axisCrossing(float from, float to, float cellSize, float& leave,
                                       float& step) {
  if (to == from) {
    leave = std::numeric_limits<float>::max();
    step = 0.0f;
    return;
  }
  const float length = std::fabs(to - from);
  const float base = std::floor(from / cellSize) * cellSize;
  leave = (to < from ? from - base : base + cellSize - from) / length;
  step = cellSize / length;
}
