// Sight tests between points and units that do not belong to one unit
// (the units' own are Player members, PlayerSight.cpp).
#pragma once

#include "game/encounter/PlaneTypes.h"

class Player;

// True when no wall hides B from a viewer of that stance at A: full walls
// always block; low walls block unless ignored, or both ends stand, or the
// standing end is more than 20 units nearer the wall. Without a unit at B a
// viewer that is not standing is hidden by any low wall.
bool isClearFromPoint(Vec2 a, int stanceAtA, Vec2 b, const Player* unitAtB, bool ignoreLowWalls);
