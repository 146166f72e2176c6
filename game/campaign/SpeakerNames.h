// The localised names of the campaign's speakers, which name tags of units
// may stand for.
#pragma once

#include "engine/core/string/TextString.h"

// For a text beginning with "Ad", "Da", "Ni", "Sh" or "So" (case ignored):
// copies the speaker's localised name into out and returns true. False (out
// unchanged) for any other text, or when no localisation table has the name.
bool getSpeakerDisplayName(const char* text, qvl::TextString_c& out);
