#include "game/ai/Charon.h"

Vec2 Charon::getGoodMoveAimTarget(const Player&, WorldState&, Vec2, Vec2 target) { return target; }

float Charon::wallCornerAdjust(WorldState&, Vec2, float, std::int32_t, Vec2*) { return 0.0f; }
