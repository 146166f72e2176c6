/*
 * Builds, moves and destroys snapshots here because the header only forward-declares WorldState,
 * which unique_ptr needs complete to delete.
 */
#include "game/match/WorldSnapshot.h"

#include <utility>

#include "game/encounter/WorldState.h"

WorldSnapshot::WorldSnapshot(std::unique_ptr<WorldState> world_, float time_, float turnStart_,
                             std::int32_t randomSeed_, std::int32_t nextFreeId_)
    : world(std::move(world_)),
      time(time_),
      turnStart(turnStart_),
      randomSeed(randomSeed_),
      nextFreeId(nextFreeId_) {}

// The source keeps its clock values but its world becomes null.
WorldSnapshot::WorldSnapshot(WorldSnapshot&&) noexcept = default;
// Deletes the world held before.
WorldSnapshot& WorldSnapshot::operator=(WorldSnapshot&&) noexcept = default;
WorldSnapshot::~WorldSnapshot() = default;
