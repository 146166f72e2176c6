// The cell a unit's candidate routes start from.
#pragma once

#include "game/ai/LocalGrid.h"
#include "game/encounter/PlaneTypes.h"

// The unit's own cell (the slice's centre) when it is free, else the free one
// of its eight neighbours whose centre is nearest the unit (the first of
// equals in the order up-left, up, up-right, left, right, down-left, down,
// down-right); false when all nine are blocked.
bool findStartCell(const LocalGrid& slice, Vec2 unit, CellRef& out);
