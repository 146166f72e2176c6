/*
 * Registers the shared font library movie and one movie for each of six language codes, all with
 * the same three font entries, so the languages differ only in their paths.
 */
#include "game/ui/movies/FontMovies.h"

#include <string>

namespace {

// The mapping file's source font names and their faces in the pack.
const std::pair<const char*, const char*> kFaces[] = {
    {"DejaVu Sans", "DejaVuSans.ttf"},
    {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
};

uikit::MovieEntry fontMovie() {
  uikit::MovieEntry entry;
  for (const auto& [name, file] : kFaces) {
    // Each source name gets its face's path in the pack, so "DejaVu Sans" leads to
    // "QVLInterfaces/gfxFontLib/DejaVuSans.ttf".
    entry.fonts.emplace_back(name, std::string(kFontLibraryFolder) + file);
  }
  return entry;
}

}  // namespace

void registerFontMovies(uikit::MovieRegistry& registry) {
  const std::string folder = kFontLibraryFolder;
  registry.Register(folder + "gfxfontlib.gfx", fontMovie());
  for (const char* code : {"en_GB", "en_US", "fr_FR", "it_IT", "de_DE", "es_ES"}) {
    registry.Register(folder + code + "_Gfx_Lang.gfx", fontMovie());
  }
}
