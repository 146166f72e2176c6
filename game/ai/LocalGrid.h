// LocalGrid: a 40 x 40 window of the occupancy grid's cells centred on one
// cell (local (20, 20)), copied so that the planner can rate it for one
// moment of the turn. Cells outside the occupancy grid keep only their centre
// and are not free.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/PlaneTypes.h"

class LocalGrid {
 public:
  static constexpr int kSize = 40;
  static constexpr int kCentre = 20;

  LocalGrid();
  // Copies the window around the global cell (column, row).
  void centreOn(const AIOccupancyGrid& grid, int column, int row);

  OccupancyCell& at(int column, int row) { return m_cells[index(column, row)]; }
  const OccupancyCell& at(int column, int row) const { return m_cells[index(column, row)]; }
  static bool inRange(int column, int row) {
    return column >= 0 && column < kSize && row >= 0 && row < kSize;
  }
  static std::size_t index(int column, int row) {
    return static_cast<std::size_t>(column * kSize + row);
  }
  int originColumn() const { return m_originColumn; }
  int originRow() const { return m_originRow; }

  // The cells rated above 0, as local (column, row), in rating order.
  std::vector<CellRef> rated;

 private:
  int m_originColumn = 0;
  int m_originRow = 0;
  std::array<OccupancyCell, kSize * kSize> m_cells;
};
