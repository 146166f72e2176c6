// The font movies of our UI kit: "gfxfontlib.gfx", the library every movie
// imports, and one "<code>_Gfx_Lang.gfx" per language that has faces of its
// own (none for "ja_JP", which falls back to "en_GB"). Each names the DejaVu
// faces the build copies into the pack beside the font mapping file.
#pragma once

#include "platform/uikit/MovieRegistry.h"

// The folder of the font movies, the faces and the mapping file.
inline constexpr const char* kFontLibraryFolder = "QVLInterfaces/gfxFontLib/";

void registerFontMovies(uikit::MovieRegistry& registry);
