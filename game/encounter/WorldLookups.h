// Lookups of units and objects by id in the match manager's current world,
// and a small text helper.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/script/StringTable.h"

class WorldObject;
class WorldState;

// The world the match plays now (null outside a match): the one place below
// the match that asks the manager for it, for callers no tick hands a world.
WorldState* currentMatchWorld();

// Index of the first object with that id; -1 when none.
std::int32_t indexOfObjectId(std::int32_t id, const std::vector<WorldObject*>& list);
// The same over the current world's units; -1 without a current world.
std::int32_t indexOfUnitInCurrentWorld(std::int32_t id);
// The current world's unit with that id; null for id 0 or when there is none.
WorldObject* findUnitInCurrentWorld(std::int32_t id);
// The first object of the current world's object list with that id.
WorldObject* findWorldObjectInCurrentWorld(std::int32_t id);
// A copy of the text (at most 51 characters) whose character at the position
// is the first of the replacement, interned; a position outside the copy
// changes nothing.
StringTableEntry replaceCharAndIntern(const char* text, const char* replacement, int position);
