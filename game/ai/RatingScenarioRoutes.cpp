/*
 * Checks both global cells, converts them to the first slice's local cells and runs one
 * RouteRequest between them, whose plan passes to the caller.
 */
#include <memory>

#include "game/ai/RatingScenario.h"
#include "game/ai/RouteRequest.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/orders/Plan.h"

Plan* RatingScenario::routeTo(int startColumn, int startRow, int goalColumn, int goalRow,
                              float destinationTime, float timeLimit, Player& unit) {
  if (slices.empty()) return nullptr;
  if (!grid.isFree(startColumn, startRow) || !grid.isFree(goalColumn, goalRow)) return nullptr;
  // With an origin column of 30, global column 35 becomes local 5. Cells outside the local grid
  // are refused by buildPlan.
  const LocalGrid& first = *slices.front();
  const CellRef start{startColumn - first.originColumn(), startRow - first.originRow()};
  const CellRef goal{goalColumn - first.originColumn(), goalRow - first.originRow()};
  // The request is large (a node per cell); keep it off the stack.
  auto request =
      std::make_unique<RouteRequest>(*this, unit, start, goal, destinationTime, timeLimit);
  if (!request->buildPlan()) return nullptr;
  return request->takePlan();
}
