#include "game/ai/Charon.h"
#include "game/ai/RatingScenario.h"

void Charon::rateScenario(RatingScenario&, std::int32_t, float, const UnitObjective&) {}

void Charon::rateSlice(LocalGrid&, WorldState&, Player&, std::int32_t, const UnitObjective&, bool,
                       Vec2) {}

void Charon::rateCell(OccupancyCell&, WorldState&, Player&, const UnitObjective&, bool, Vec2) {}
