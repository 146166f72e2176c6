// The cover points a unit may run to besides its rated cells: beside the
// walls on the enemies' side of it (or around its zone when it defends one),
// at the end of each wall that faces away from the enemies. The walls are
// tried in an order drawn from the game generator.
#pragma once

#include <vector>

#include "game/ai/AIObjective.h"
#include "game/encounter/PlaneTypes.h"

class Player;
class WorldState;

struct CoverPointSearch {
  // The average position of the units of the other teams: the point a unit
  // at a cover point aims at.
  Vec2 enemyCentre;
  std::vector<Vec2> points;
};

// Empty when the world holds no unit of another team.
CoverPointSearch findCandidateCoverPoints(WorldState& world, const Player& unit,
                                          const UnitObjective& objective);
