#include "game/ai/RatingScenario.h"

Plan* RatingScenario::routeTo(int, int, int, int, float, float, Player&) { return nullptr; }
