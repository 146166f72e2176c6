/*
 * Lays a grid of square cells over the match's game zone and marks the free ones. build must run
 * first: it sets the area, the counts and the records that the lookups read, and a new build drops
 * the earlier records with any ratings in them. Points go to cells through cellAt, which does not
 * test the range; cell and isFree do, answering null or false outside it.
 */
#include "game/encounter/AIOccupancyGrid.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

void AIOccupancyGrid::build() {
  m_cells.clear();
  m_columns = m_rows = m_neededColumns = m_neededRows = 0;
  VorskManager* manager = VorskManager::getInstance();
  Trigger* zone = manager ? manager->getGameZone() : nullptr;
  if (zone == nullptr || !zone->rect.isWellFormed()) return;
  m_area = zone->rect;
  const float x = m_area.x;
  const float y = m_area.y;
  // Clamped before the cast: a zone far wider than the grid counts as
  // needing the most cells an int holds of it.
  auto cellsAcross = [](float from, float extent) {
    // One unit of slack and one more cell: width 98 gives 99 / 20 = 4.95, so 4 + 1 = 5 cells;
    // width 100 gives 6, the last starting on the zone's edge and so never free.
    const float cells = std::floor(((from + extent + 1.0f) - from) / kCellSize) + 1.0f;
    return static_cast<int>(std::clamp(cells, 0.0f, 1.0e9f));
  };
  m_neededColumns = cellsAcross(x, m_area.width);
  m_neededRows = cellsAcross(y, m_area.height);
  m_columns = std::clamp(m_neededColumns, 0, kMaxCells);
  m_rows = std::clamp(m_neededRows, 0, kMaxCells);
  // The stride is kMaxCells whatever the counts are: column 2, row 3 is at 203. Slots outside the
  // counts stay null.
  m_cells.resize(static_cast<std::size_t>(kMaxCells) * kMaxCells);
  WorldState* world = manager->getCurrentWorld();
  for (int i = 0; i < m_columns; ++i) {
    for (int j = 0; j < m_rows; ++j) {
      auto record = std::make_unique<OccupancyCell>();
      record->centreX = x + kCellSize * static_cast<float>(i) + 10.0f;
      record->centreY = y + kCellSize * static_cast<float>(j) + 10.0f;
      const RectF square{x + kCellSize * static_cast<float>(i),
                         y + kCellSize * static_cast<float>(j), kCellSize, kCellSize};
      if (rectContainsRect(m_area, square)) {
        // Without a world no wall can block, so a square inside the zone is free.
        const bool blocked = world != nullptr && world->collectInRect(square, true, false);
        if (!blocked) record->flags |= 1;
      }
      m_cells[static_cast<std::size_t>(i * kMaxCells + j)] = std::move(record);
    }
  }
}

Vec2 AIOccupancyGrid::cellCentre(int column, int row) const {
  return {m_area.x + kCellSize * static_cast<float>(column) + 10.0f,
          m_area.y + kCellSize * static_cast<float>(row) + 10.0f};
}

CellRef AIOccupancyGrid::cellAt(Vec2 point) const {
  // floor keeps a point 5 units left of the area at column -1; a bare cast would give 0, a valid
  // column.
  const float c = std::floor((point.x - m_area.x) / kCellSize);
  const float r = std::floor((point.y - m_area.y) / kCellSize);
  auto toInt = [](float v) {
    // The test is negated so that NaN also ends here, far out of range.
    if (!(v > -1.0e9f)) return -1000000000;
    if (!(v < 1.0e9f)) return 1000000000;
    return static_cast<int>(v);
  };
  return {toInt(c), toInt(r)};
}

OccupancyCell* AIOccupancyGrid::cell(int column, int row) {
  if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return nullptr;
  return m_cells[static_cast<std::size_t>(column * kMaxCells + row)].get();
}

const OccupancyCell* AIOccupancyGrid::cell(int column, int row) const {
  return const_cast<AIOccupancyGrid*>(this)->cell(column, row);
}

bool AIOccupancyGrid::isFree(int column, int row) const {
  const OccupancyCell* record = cell(column, row);
  return record != nullptr && record->isFree();
}

bool isCellInRange(int column, int row, int n) {
  return column >= 0 && column < n && row >= 0 && row < n;
}

// At the grid's edge some of these lie outside it, such as (-1, -1) for cell (0, 0).
std::vector<CellRef> neighbourCells(int c, int r) {
  return {{c - 1, r - 1}, {c, r - 1},     {c + 1, r - 1}, {c - 1, r},
          {c + 1, r},     {c - 1, r + 1}, {c, r + 1},     {c + 1, r + 1}};
}
