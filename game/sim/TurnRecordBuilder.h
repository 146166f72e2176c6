// Building a turn record from a world: one entry per unit in world order
// (its place, heading, destination and display state), a spot for every
// muzzle flash and tracer, and a trail entry for every blood pool and unit
// impact.
#pragma once

#include <cstdint>
#include <memory>

#include "game/sim/TurnRecord.h"

class WorldState;

// The record at time of the world as the active team sees it: a unit of
// another team keeps its destination, one of the active team has (0, 0).
std::unique_ptr<TurnRecord> buildTurnRecordOf(const WorldState& world, float time,
                                              std::int32_t activeTeam, bool kept);
