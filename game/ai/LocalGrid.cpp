/*
 * Fills a fixed window of cells from the occupancy grid, overwriting every cell so that nothing of
 * an earlier window remains.
 */
#include "game/ai/LocalGrid.h"

LocalGrid::LocalGrid() { rated.reserve(1000); }

void LocalGrid::centreOn(const AIOccupancyGrid& grid, int column, int row) {
  // The origin may be negative: column 5 gives -15, so local columns 0 to 14 lie outside the grid.
  m_originColumn = column - kCentre;
  m_originRow = row - kCentre;
  rated.clear();
  for (int c = 0; c < kSize; ++c) {
    for (int r = 0; r < kSize; ++r) {
      const int gc = m_originColumn + c;
      const int gr = m_originRow + r;
      OccupancyCell& local = at(c, r);
      if (const OccupancyCell* source = grid.cell(gc, gr)) {
        local = *source;
      } else {
        local = OccupancyCell{};
        const Vec2 centre = grid.cellCentre(gc, gr);
        local.centreX = centre.x;
        local.centreY = centre.y;
      }
    }
  }
}
