// The texts of campaign characters and of elapsed time: the localised
// display name a unit's name code stands for, and "how long ago" for a
// timestamp of the game's clock.
#pragma once

#include <cstdint>

#include "engine/core/string/TextString.h"

// For a code beginning with "Ad", "Da", "Ni", "Sh" or "So" (letter case
// ignored): the character's localised name; null for any other code, or
// when no localisation table has the name.
const qvl::TextString_c* getCharacterUnitNameText(const char* code);

// The localised text of the time since the timestamp (seconds of the clock
// of getSecsSince05): minutes up to an hour, hours up to a day, then days,
// each rounded up; a timestamp in the future reads as 0 minutes.
qvl::TextString_c formatTimeAgo(std::int64_t timestamp);
// The same measured from the given now.
qvl::TextString_c formatTimeAgoAt(std::int64_t timestamp, std::int64_t now);
