/*
 * Answers which walls lie at a point, along a segment or in a rectangle. A query turns its shape
 * into cells in the thread's scratch list, then either gathers the walls of those cells or tests
 * them one by one. When a game zone exists, the segment and rectangle queries are limited to it
 * first. Gathering relies on the list indices that the wall set keeps up to date, and a query must
 * finish with the scratch list before another starts on the same thread.
 */
#include "game/encounter/WallGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/thread/Thread.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/VorskManager.h"

int worldQuerySlot() {
  const int slot = qvl::getCurrentWorkerIndex();
  if (slot < 0 || slot >= WallGrid::kScratchSlots) {
    // More workers than scratch slots would share lists between threads.
    std::fprintf(stderr, "world query on worker %d: at most %d workers may query\n", slot,
                 WallGrid::kScratchSlots - 1);
    std::abort();
  }
  return slot;
}

// The returned list is emptied on each call but keeps its memory. A second call on the same thread
// clears the list the first caller still refers to.
std::vector<CellRef>& WallGrid::scratchCells() {
  static std::array<std::vector<CellRef>, kScratchSlots> s_lists;
  std::vector<CellRef>& list = s_lists[static_cast<std::size_t>(worldQuerySlot())];
  list.clear();
  return list;
}

namespace {

const RectF* gameZoneRect() {
  VorskManager* manager = VorskManager::getInstance();
  Trigger* zone = manager ? manager->getGameZone() : nullptr;
  return zone ? &zone->rect : nullptr;
}

// Each coordinate is clamped by itself: with a zone from 0 to 100, (-50, 20) becomes (0, 20). The
// rectangle's width and height must not be negative, as std::clamp needs ordered limits.
Vec2 clampInto(const RectF& r, float x, float y) {
  return {std::clamp(x, r.x, r.x + r.width), std::clamp(y, r.y, r.y + r.height)};
}

// Moves both ends of a segment into the rectangle.
void clampSegmentInto(const RectF& r, float& x0, float& y0, float& x1, float& y1) {
  const Vec2 a = clampInto(r, x0, y0);
  const Vec2 b = clampInto(r, x1, y1);
  x0 = a.x;
  y0 = a.y;
  x1 = b.x;
  y1 = b.y;
}

}  // namespace

CellRef WallGrid::cellOf(float x, float y) const {
  // The floor of 1 prevents a division by zero. With bounds starting at -1000 and cells of 40, x =
  // -870 gives 130 / 40 = column 3. Integer division rounds toward zero, so a point 30 units left
  // of the bounds still gives column 0, and one 50 units left gives -1.
  const int size = std::max(1, truncToInt(cellSize));
  return {truncToInt(x - bounds.x) / size, truncToInt(y - bounds.y) / size};
}

void WallGrid::cellsOnSegment(std::vector<CellRef>& list, float x0, float y0, float x1,
                              float y1) const {
  CellRef cell = cellOf(x0, y0);
  const CellRef end = cellOf(x1, y1);
  const float lx0 = x0 - bounds.x;
  const float ly0 = y0 - bounds.y;
  const float lx1 = x1 - bounds.x;
  const float ly1 = y1 - bounds.y;
  const int stepX = lx1 > lx0 ? 1 : (lx1 < lx0 ? -1 : 0);
  const int stepY = ly1 > ly0 ? 1 : (ly1 < ly0 ? -1 : 0);
  const float infinity = std::numeric_limits<float>::infinity();
  // Works out, as fractions of the segment, where the first cell boundary is met and how far apart
  // later ones are. From 50 to 170 with cells of 40, the first boundary is 80, so tMax is 30 / 120
  // = 0.25 and tDelta is 40 / 120, about 0.33. An axis without movement gets infinity, so the
  // other axis is stepped instead.
  auto firstBoundary = [this, infinity](float from, float to, float& tMax, float& tDelta) {
    const float extent = std::fabs(to - from);
    if (extent == 0.0f) {
      tMax = infinity;
      tDelta = infinity;
      return;
    }
    const float b = std::floor(from / cellSize) * cellSize;
    const float distance = to < from ? from - b : b + cellSize - from;
    tMax = distance / extent;
    tDelta = cellSize / extent;
  };
  float tMaxX, tDeltaX, tMaxY, tDeltaY;
  firstBoundary(lx0, lx1, tMaxX, tDeltaX);
  firstBoundary(ly0, ly1, tMaxY, tDeltaY);
  // Each move changes the column or the row by one; the bound also ends a walk
  // that rounding keeps from reaching its end cell.
  const long long moves = std::llabs(static_cast<long long>(end.column) - cell.column) +
                          std::llabs(static_cast<long long>(end.row) - cell.row);
  const long long limit = 2 * moves + 2;
  list.push_back(cell);
  for (long long step = 0; step < limit && !(cell == end); ++step) {
    // The axis whose boundary comes first is stepped; on a tie, as at a cell corner, the column
    // goes first.
    if (tMaxY < tMaxX) {
      tMaxY += tDeltaY;
      // A row already at its end stays put while its boundary still advances, so rounding cannot
      // carry the walk past the end cell.
      if (cell.row != end.row) cell.row += stepY;
    } else {
      tMaxX += tDeltaX;
      if (cell.column != end.column) cell.column += stepX;
    }
    // A step that moved nothing would list the same cell twice in a row.
    if (!(list.back() == cell)) list.push_back(cell);
  }
}

void WallGrid::gatherWalls(const std::vector<CellRef>& cells, std::vector<WorldObject*>& out,
                           const WorldObject* ignored) const {
  // The output may already hold entries from the caller. Sorting, removing duplicates and dropping
  // the ignored object all start here and leave those entries alone.
  const std::size_t first = out.size();
  for (const CellRef& cell : cells) {
    if (!isInUse(cell)) continue;
    const auto& walls = cellLists[static_cast<std::size_t>(listIndex(cell.column, cell.row))];
    out.insert(out.end(), walls.begin(), walls.end());
  }
  // Once each, in the order of the wall list.
  auto byListIndex = [](const WorldObject* a, const WorldObject* b) {
    return static_cast<const WallBlock*>(a)->getListIndex() <
           static_cast<const WallBlock*>(b)->getListIndex();
  };
  // std::unique removes only neighbours that are equal, so the sort must come first. Each wall has
  // its own list index, which brings its repeats side by side.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), byListIndex);
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
  if (ignored != nullptr && ignored->isWall()) {
    auto at = std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), ignored);
    if (at != out.end()) out.erase(at);
  }
}

void WallGrid::wallsAt(float x, float y, std::vector<WorldObject*>& out,
                       const WorldObject* ignored) const {
  std::vector<CellRef>& cells = scratchCells();
  cells.push_back(cellOf(x, y));
  gatherWalls(cells, out, ignored);
}

void WallGrid::wallsAlongSegment(float x0, float y0, float x1, float y1,
                                 std::vector<WorldObject*>& out, const WorldObject* ignored) const {
  if (const RectF* zone = gameZoneRect()) {
    // A segment that starts strictly inside the zone is walked as given. One that starts elsewhere
    // is clamped, and gathers nothing unless its end is strictly inside.
    if (!zone->containsStrictly(x0, y0)) {
      if (!zone->containsStrictly(x1, y1)) return;
      clampSegmentInto(*zone, x0, y0, x1, y1);
    }
  }
  std::vector<CellRef>& cells = scratchCells();
  cellsOnSegment(cells, x0, y0, x1, y1);
  gatherWalls(cells, out, ignored);
}

void WallGrid::wallsInRect(float x, float y, float width, float height,
                           std::vector<WorldObject*>& out, const WorldObject* ignored) const {
  if (const RectF* zone = gameZoneRect()) {
    x = std::max(x, zone->x);
    y = std::max(y, zone->y);
    if (x + width > zone->x + zone->width) width = zone->x + zone->width - x;
    if (y + height > zone->y + zone->height) height = zone->y + zone->height - y;
  }
  const CellRef from = cellOf(x, y);
  const CellRef to = cellOf(x + width, y + height);
  std::vector<CellRef>& cells = scratchCells();
  // Only cells in use can hold walls, so the walk is limited to them.
  const int c0 = std::max(from.column, 0);
  const int c1 = std::min(to.column, columns - 1);
  const int r0 = std::max(from.row, 0);
  const int r1 = std::min(to.row, rows - 1);
  // If the limited end comes before the limited start, no cell is added and nothing is gathered.
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) cells.push_back({c, r});
  }
  gatherWalls(cells, out, ignored);
}

WallBlock* WallGrid::firstWallOnSegment(float x0, float y0, float x1, float y1,
                                        const WorldObject* /*ignored*/, bool skipLowWalls) const {
  if (const RectF* zone = gameZoneRect()) {
    if (!segmentTouchesRect({x0, y0}, {x1, y1}, *zone, true)) return nullptr;
    clampSegmentInto(*zone, x0, y0, x1, y1);
  }
  std::vector<CellRef>& cells = scratchCells();
  cellsOnSegment(cells, x0, y0, x1, y1);
  // Cells come in order from the segment's start, but inside a cell the list order decides, so the
  // wall returned need not be the nearest one.
  for (const CellRef& cell : cells) {
    if (!isInUse(cell)) continue;
    for (WallBlock* wall : cellLists[static_cast<std::size_t>(listIndex(cell.column, cell.row))]) {
      if (skipLowWalls && wall->isLowWall()) continue;
      if (segmentTouchesRect({x0, y0}, {x1, y1}, wall->getBox(), true)) return wall;
    }
  }
  return nullptr;
}
