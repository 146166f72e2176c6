// Two choices the game makes at start-up: the language the store reports,
// and the display mode closest to the desktop.
#pragma once

#include <cstdint>

#include "engine/graphics/GraphicsSystem.h"

// The language number (as qvl::Location_c numbers them) of a store language
// name, compared without regard to case: english 18, french 2, spanish 3,
// german 4, italian 5, japanese 0; anything else, or no text, 18.
std::int32_t languageFromStoreText(const char* language);
// The same for the store's current game language (empty without a store).
std::int32_t languageFromStore();

// The greatest mode, compared as (width, height, refresh rate) triples, that
// is not greater than the wanted one; the first of equal modes wins. The
// default index when no mode qualifies.
int pickDisplayModeFrom(const qvl::DisplayMode_s* modes, int count, int width, int height,
                        int refreshRate, int defaultIndex);
// The same over the graphics system's modes; 0 without a graphics system.
int pickDisplayMode(int width, int height, int refreshRate);
