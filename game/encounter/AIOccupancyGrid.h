// AIOccupancyGrid: the computer opponent's grid of 20-unit cells over the game
// zone, at most 100 x 100 cells; a cell is free when no wall overlaps it and
// it lies wholly inside the zone. Cells beyond the 100th column or row are
// not built and never free.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/encounter/PlaneTypes.h"

struct OccupancyCell {
  float centreX = 0.0f;
  float centreY = 0.0f;
  // The planner's rating of the cell: where a unit standing here would aim,
  // how good the place is (below 0: an enemy wins the face-off) and the time
  // (ms) the rating belongs to.
  float aimX = 0.0f;
  float aimY = 0.0f;
  float rate = 0.0f;
  float time = 0.0f;
  // Bit 0 free (no wall, inside the zone); the planner's rating adds bit 1
  // engaged (an enemy can shoot a unit here), bit 2 losing, bit 3 winning,
  // bit 4 the objective term was applied.
  std::uint8_t flags = 0;
  static constexpr std::uint8_t kFree = 1;
  static constexpr std::uint8_t kEngaged = 2;
  static constexpr std::uint8_t kLosing = 4;
  static constexpr std::uint8_t kWinning = 8;
  static constexpr std::uint8_t kObjectiveApplied = 16;
  bool isFree() const { return (flags & kFree) != 0; }
};

class AIOccupancyGrid {
 public:
  static constexpr int kMaxCells = 100;
  static constexpr float kCellSize = 20.0f;

  AIOccupancyGrid() = default;
  AIOccupancyGrid(const AIOccupancyGrid&) = delete;
  AIOccupancyGrid& operator=(const AIOccupancyGrid&) = delete;

  // Builds the cells over the match manager's game zone, with the current
  // world's walls. Without a game zone the grid stays empty.
  void build();

  Vec2 cellCentre(int column, int row) const;
  // The cell holding the point; callers check its range with isCellInRange.
  CellRef cellAt(Vec2 point) const;
  // The cell record, or null outside the cells in use.
  OccupancyCell* cell(int column, int row);
  const OccupancyCell* cell(int column, int row) const;
  // False outside the cells in use.
  bool isFree(int column, int row) const;

  // The columns and rows the zone would need, and those in use (at most 100).
  int neededColumns() const { return m_neededColumns; }
  int neededRows() const { return m_neededRows; }
  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  const RectF& area() const { return m_area; }

 private:
  RectF m_area;
  int m_columns = 0;
  int m_rows = 0;
  int m_neededColumns = 0;
  int m_neededRows = 0;
  std::vector<std::unique_ptr<OccupancyCell>> m_cells;
};

bool isCellInRange(int column, int row, int n);
// The 8 neighbours, row above first, no range test.
std::vector<CellRef> neighbourCells(int column, int row);
