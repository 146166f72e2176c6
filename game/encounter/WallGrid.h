// WallGrid: a spatial grid of at most 50 x 50 square cells over the game zone
// (cells at least 40 units wide); each cell lists the walls that overlap it
// with positive area. Walls gathered from several cells come back once each,
// in wall-list order, so that a world and its copy always see the same order.
//
// The walks keep their cell lists per worker index: at most 8 job workers
// (and the main thread) may query at once.
#pragma once

#include <array>
#include <vector>

#include "game/encounter/PlaneTypes.h"

class WallBlock;
class WorldObject;

class WallGrid {
 public:
  static constexpr int kMaxCells = 50;
  static constexpr int kScratchSlots = 9;

  RectF bounds;
  int columns = 0;
  int rows = 0;
  float cellSize = 40.0f;
  std::array<std::vector<WallBlock*>, kMaxCells * kMaxCells> cellLists;

  static int listIndex(int column, int row) { return column * kMaxCells + row; }
  bool isInUse(const CellRef& cell) const {
    return cell.column >= 0 && cell.column < columns && cell.row >= 0 && cell.row < rows;
  }
  std::vector<WallBlock*>& cellList(const CellRef& cell) {
    return cellLists[static_cast<std::size_t>(listIndex(cell.column, cell.row))];
  }

  CellRef cellOf(float x, float y) const;
  // Appends the cells the segment crosses, from its start to its end, once each.
  void cellsOnSegment(std::vector<CellRef>& list, float x0, float y0, float x1, float y1) const;
  // Appends the walls of the cells in use, once each, in wall-list order,
  // leaving out the ignored object.
  void gatherWalls(const std::vector<CellRef>& cells, std::vector<WorldObject*>& out,
                   const WorldObject* ignored) const;
  void wallsAt(float x, float y, std::vector<WorldObject*>& out, const WorldObject* ignored) const;
  void wallsAlongSegment(float x0, float y0, float x1, float y1, std::vector<WorldObject*>& out,
                         const WorldObject* ignored) const;
  void wallsInRect(float x, float y, float width, float height, std::vector<WorldObject*>& out,
                   const WorldObject* ignored) const;
  // The first wall in cell-walk order that the segment touches (edges count).
  WallBlock* firstWallOnSegment(float x0, float y0, float x1, float y1, const WorldObject* ignored,
                                bool skipLowWalls) const;

  // This thread's scratch list of cells.
  static std::vector<CellRef>& scratchCells();
};

// The calling thread's scratch slot: 0 on the main thread, 1-8 on job workers.
int worldQuerySlot();
