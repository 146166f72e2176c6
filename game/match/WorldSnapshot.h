// WorldSnapshot: a copy of the current world taken at the end of a simulated
// earlier turn, with the clock values a seek restores along with it: the
// time of the copy, the start of the turn it ends, the game generator's seed
// and the next free object id at that time.
#pragma once

#include <cstdint>
#include <memory>

class WorldState;

struct WorldSnapshot {
  WorldSnapshot(std::unique_ptr<WorldState> world, float time, float turnStart,
                std::int32_t randomSeed, std::int32_t nextFreeId);
  WorldSnapshot(WorldSnapshot&&) noexcept;
  WorldSnapshot& operator=(WorldSnapshot&&) noexcept;
  ~WorldSnapshot();

  std::unique_ptr<WorldState> world;
  float time;
  float turnStart;
  std::int32_t randomSeed;
  std::int32_t nextFreeId;
};
