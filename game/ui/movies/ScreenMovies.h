// Our movies of the menu base and the HUD's processing screen. The menu
// movie is an empty stage whose intro and outro are quarter-second fades,
// ending with the "IntroDone" and "OutroDone" calls. The processing movie
// is a centred bar with the deliberating text. The HUD's other movies
// (HUDMovies.h) and the front end's (FrontEndMovies.h) are registered with
// them.
#pragma once

#include "platform/uikit/MovieRegistry.h"

void registerScreenMovies(uikit::MovieRegistry& registry);
