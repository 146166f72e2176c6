/*
 * Binds a scenario to its planner, grid and world, with no destination indexed yet.
 */
#include "game/ai/RatingScenario.h"

RatingScenario::RatingScenario(Charon& owner, const AIOccupancyGrid& occupancy,
                               WorldState& scenarioWorld, std::int32_t id)
    : planner(owner), grid(occupancy), world(scenarioWorld), unitId(id) {
  destinationIndex.fill(-1);
}
