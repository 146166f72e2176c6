// qvl::SpatialHash_c: the grid arithmetic shared by the containers that bucket
// things on a plane by grid cell (the light grid, the wall geometry). It turns
// a rectangle or a segment into the 32-bit keys of the cells it touches; the
// containers map those keys to item lists of their own. Only two coordinates
// are used: x and y of the plane the caller works in.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"

namespace qvl {

class SpatialHash_c {
 public:
  // The key of cell (x, y), in wrapping 32-bit arithmetic.
  static std::uint32_t CellKey(std::int32_t x, std::int32_t y);

  // Sets the cell size and its inverse to 0; the owner sets both afterwards.
  void Clear();
  void SetCellSize(float cellSize, float invCellSize) {
    m_cellSize = cellSize;
    m_invCellSize = invCellSize;
  }
  float GetCellSize() const { return m_cellSize; }
  float GetInvCellSize() const { return m_invCellSize; }

  // Appends the keys of the rectangle's cells, row by row with the columns
  // ascending. The y bounds are raised to the next whole number before they
  // are scaled, the x bounds are not. Non-finite bounds append nothing.
  void CollectCells(float x0, float y0, float x1, float y1, Vector_c<std::uint32_t>& keys) const;
  // Appends the keys of the cells the segment crosses, from the start cell to
  // the end cell. Non-finite ends append nothing.
  void WalkSegment(float x0, float y0, float x1, float y1, Vector_c<std::uint32_t>& keys) const;

 private:
  // The index of the cell the scaled coordinate falls in, held to the 32-bit
  // range.
  static std::int32_t CellIndex(float scaled);

  float m_cellSize = 0;
  float m_invCellSize = 0;
};

}  // namespace qvl
