/*
 * Renders a world's simulation hash as text and puts its wall, object and unit counts into one
 * line; a world without a wall set counts as zero walls.
 */
#include "game/match/diagnostics/WorldStateDiagnostics.h"

#include <cstdio>

#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/diagnostics/EncounterFileHash.h"

std::string worldStateHashText(const WorldState& world) {
  return formatEncounterHash(world.simulationHash());
}

std::string worldStateSummary(const WorldState& world) {
  const std::size_t walls = world.getWalls() != nullptr ? world.getWalls()->getWalls().size() : 0;
  char text[96];
  std::snprintf(text, sizeof text, "walls=%zu objects=%zu units=%zu", walls,
                world.getObjects().size(), world.getUnits().size());
  return text;
}
