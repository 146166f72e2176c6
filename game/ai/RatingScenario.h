// RatingScenario: the cell ratings of one unit against one assumed course of
// the opponents' turn: a LocalGrid per 512 ms slice of the turn, and the
// destinations found in them, best first. Routes to a destination are
// searched over the slices, so that a route avoids the cells where an enemy
// would win at the time the unit passes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ai/LocalGrid.h"

class AIOccupancyGrid;
class Charon;
class Plan;
class Player;
class WorldState;

struct CandidateDestination {
  std::int32_t spare = 0;
  // The earliest slice start (ms) at which the cell rated above 0.
  float time = 0.0f;
  // 5200 ms for rated cells, 6000 ms for cover points.
  float timeLimit = 5200.0f;
  int column = 0;  // local to the first slice
  int row = 0;
  float rate = 0.0f;
};

class RatingScenario {
 public:
  RatingScenario(Charon& planner, const AIOccupancyGrid& grid, WorldState& world,
                 std::int32_t unitId);

  // A plan along a route from start to goal (global cell indices), or null
  // when no route reaches the goal in time or either cell is not free.
  // The caller owns the plan.
  Plan* routeTo(int startColumn, int startRow, int goalColumn, int goalRow, float destinationTime,
                float timeLimit, Player& unit);

  Charon& planner;
  const AIOccupancyGrid& grid;
  WorldState& world;
  std::int32_t unitId;
  std::vector<std::unique_ptr<LocalGrid>> slices;
  // Per local cell: the index of its destination, -1 for none yet.
  std::array<std::int32_t, LocalGrid::kSize * LocalGrid::kSize> destinationIndex;
  std::vector<CandidateDestination> destinations;
};
