// MapCheckGrid: the result of the last generated-map check, kept by the
// match manager: a grid of 8-unit cells over the map from the origin, 0 for
// a free cell the check did not reach, 1 for a wall or a reached cell.
#pragma once

#include <cstdint>
#include <vector>

struct MapCheckGrid {
  static constexpr float kCellFactor = 0.125f;

  std::int32_t gridWidth = 0;
  std::int32_t gridHeight = 0;
  // gridWidth x gridHeight bytes, row-major; empty before the first check.
  std::vector<std::uint8_t> cells;
  bool generatedMapOk = false;

  bool exists() const { return !cells.empty(); }
  // The cell's byte; a cell outside the grid reads as blocked (1).
  std::uint8_t at(std::int64_t column, std::int64_t row) const {
    if (column < 0 || row < 0 || column >= gridWidth || row >= gridHeight) return 1;
    return cells[static_cast<std::size_t>(row * gridWidth + column)];
  }
};

// True when units may be placed at the point on a generated map: always in
// campaign missions and while no check has run, otherwise when the point's
// cell lies inside the grid off its border and the check reached it.
bool isWalkableCell(float x, float y);
