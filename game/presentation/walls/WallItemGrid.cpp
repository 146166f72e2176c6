/*
 * Files wall items under the square cells of a grid: Clear empties it, Add collects rectangles,
 * and Finish turns them into a compact table that Walk reads. Finish leaves the entries in place,
 * so a later Add reaches the walk once Finish has run again. Without entries the table stays empty
 * and Walk returns at once.
 */
#include "game/presentation/walls/WallItemGrid.h"

#include <algorithm>

void WallItemGrid::Clear() {
  m_entered.clear();
  m_cellStart.clear();
  m_cellItems.clear();
  m_columns = m_rows = 0;
  m_cellSize = kCellSize;
}

void WallItemGrid::Add(const WallRect_s& rect, std::int32_t item) {
  m_entered.push_back({rect, item});
}

void WallItemGrid::Finish() {
  m_cellStart.clear();
  m_cellItems.clear();
  m_columns = m_rows = 0;
  m_cellSize = kCellSize;
  if (m_entered.empty()) return;

  // The cell span of an entry under the current cell size.
  struct Span {
    std::int32_t column0, column1, row0, row1;
  };
  const auto spanOf = [this](const WallRect_s& r) {
    const float inverse = 1.0f / m_cellSize;
    return Span{cellIndex(static_cast<float>(r.minX) * inverse),
                cellIndex(static_cast<float>(r.maxX) * inverse),
                cellIndex(static_cast<float>(r.minY) * inverse),
                cellIndex(static_cast<float>(r.maxY) * inverse)};
  };
  // Doubles the cell size until the grid fits. Items spread from 0 to 20000 on both axes need 313
  // x 313 = 97969 cells at 64 units, above the 65536 allowed, and 157 x 157 = 24649 at 128.
  for (;;) {
    std::int32_t column0 = std::numeric_limits<std::int32_t>::max(), row0 = column0;
    std::int32_t column1 = std::numeric_limits<std::int32_t>::min(), row1 = column1;
    for (const Entry& entry : m_entered) {
      const Span span = spanOf(entry.rect);
      column0 = std::min({column0, span.column0, span.column1});
      column1 = std::max({column1, span.column0, span.column1});
      row0 = std::min({row0, span.row0, span.row1});
      row1 = std::max({row1, span.row0, span.row1});
    }
    m_firstColumn = column0;
    m_firstRow = row0;
    m_columns = static_cast<std::int64_t>(column1) - column0 + 1;
    m_rows = static_cast<std::int64_t>(row1) - row0 + 1;
    if (m_columns * m_rows <= kMaxCells) break;
    m_cellSize *= 2.0f;
  }

  // Counted, then filed: each cell's items in the order they were entered.
  const auto cells = static_cast<std::size_t>(m_columns * m_rows);
  // Counts go one place to the right, so that the running sum turns them into start positions:
  // counts of 2, 0 and 3 become 0, 2, 2, 5.
  m_cellStart.assign(cells + 1, 0);
  const auto forEachCell = [this, &spanOf](const WallRect_s& rect, auto&& use) {
    const Span span = spanOf(rect);
    for (std::int64_t row = span.row0; row <= span.row1; ++row)
      for (std::int64_t column = span.column0; column <= span.column1; ++column)
        use(static_cast<std::size_t>((row - m_firstRow) * m_columns + (column - m_firstColumn)));
  };
  for (const Entry& entry : m_entered)
    forEachCell(entry.rect, [this](std::size_t cell) { ++m_cellStart[cell + 1]; });
  for (std::size_t cell = 0; cell < cells; ++cell) m_cellStart[cell + 1] += m_cellStart[cell];
  m_cellItems.resize(static_cast<std::size_t>(m_cellStart[cells]));
  // A moving copy of the start positions; m_cellStart itself must stay unchanged for Walk.
  std::vector<std::int32_t> filled(m_cellStart.begin(), m_cellStart.end() - 1);
  for (const Entry& entry : m_entered)
    forEachCell(entry.rect, [&](std::size_t cell) {
      m_cellItems[static_cast<std::size_t>(filled[cell]++)] = entry.item;
    });
}
