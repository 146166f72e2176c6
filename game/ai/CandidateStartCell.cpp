/*
 * Picks the free cell a route can start from, measuring neighbours from the unit's real position
 * rather than from the centre cell.
 */
#include "game/ai/CandidateStartCell.h"

bool findStartCell(const LocalGrid& slice, Vec2 unit, CellRef& out) {
  const int c = LocalGrid::kCentre;
  if (slice.at(c, c).isFree()) {
    out = {c, c};
    return true;
  }
  bool found = false;
  float bestSq = 0.0f;
  for (const CellRef& n : neighbourCells(c, c)) {
    const OccupancyCell& cell = slice.at(n.column, n.row);
    if (!cell.isFree()) continue;
    const float dx = cell.centreX - unit.x;
    const float dy = cell.centreY - unit.y;
    const float dSq = dx * dx + dy * dy;
    // The found flag admits the first free neighbour, whatever bestSq holds.
    if (!found || dSq < bestSq) {
      found = true;
      bestSq = dSq;
      out = n;
    }
  }
  return found;
}
