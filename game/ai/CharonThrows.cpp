#include "game/ai/Charon.h"

void Charon::rateThrow(OccupancyCell&, Player&, Player&, WorldState&, Vec2) {}

bool Charon::findGrenadeThrow(Player&, Player&, WorldState&, Vec2&, float&) { return false; }

void Charon::refineThrowDistance(Vec2&, Player&, Vec2, Vec2, float&) {}
