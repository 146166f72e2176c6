/*
 * Looks a point up in the match's last map check and treats every point as walkable when there is
 * none.
 */
#include "game/encounter/MapCheckGrid.h"

#include <cmath>

#include "game/match/VorskManager.h"

bool isWalkableCell(float x, float y) {
  const VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || manager->getMatchType() == 1) return true;
  const MapCheckGrid& grid = manager->getMapCheck();
  if (!grid.exists()) return true;
  // Kept as doubles so that NaN or huge coordinates fail the range test before the integer cast,
  // which would be undefined for them.
  const double column = std::trunc(static_cast<double>(x * MapCheckGrid::kCellFactor));
  const double row = std::trunc(static_cast<double>(y * MapCheckGrid::kCellFactor));
  if (!(column >= 1 && column < grid.gridWidth - 1 && row >= 1 && row < grid.gridHeight - 1))
    return false;
  return grid.at(static_cast<std::int64_t>(column), static_cast<std::int64_t>(row)) == 1;
}
