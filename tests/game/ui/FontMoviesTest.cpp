/*
 * Checks the shipped font mapping against the registered font movies: each mapped font must be
 * named by the font library and lead to a face file on disk. It reads the mapping from the source
 * tree and the faces from the system's DejaVu folder, so both must be present where the test runs.
 */
#include "game/ui/movies/FontMovies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/FontMapping.h"

namespace {

TEST(FontMoviesTest, EveryMappedFontHasAFaceInEveryLanguage) {
  std::ifstream file(VORSK_SOURCE_DIR "/data/QVLInterfaces/gfxFontLib/GfxFontMapping.xml");
  std::stringstream text;
  text << file.rdbuf();
  qvl::FontMappingFile_s mapping;
  // The loops below depend on the parsed languages, so a failed parse ends the test.
  ASSERT_TRUE(qvl::parseFontMapping(text.str().c_str(), mapping));
  EXPECT_EQ(mapping.libDir, kFontLibraryFolder);

  uikit::MovieRegistry registry;
  registerFontMovies(registry);
  const uikit::MovieEntry* library = registry.Find(std::string(kFontLibraryFolder) + "gfxfontlib.gfx");
  ASSERT_NE(library, nullptr);
  for (int language = 0; language < qvl::kFontLanguageCount; ++language) {
    const std::string code = qvl::kFontLanguageCodes[language];
    const uikit::MovieEntry* fonts =
        registry.Find(std::string(kFontLibraryFolder) + code + "_Gfx_Lang.gfx");
    // Japanese has no face of its own: the British font movie stands in.
    EXPECT_EQ(fonts == nullptr, code == "ja_JP") << code;
    ASSERT_EQ(mapping.languages[language].size(), 3u) << code;
    for (const qvl::FontMappingEntry_s& entry : mapping.languages[language]) {
      bool named = false;
      for (const auto& [name, path] : library->fonts) {
        // The search goes on after a match, so each entry of that name has its file checked.
        if (name != entry.sourceFont) continue;
        named = true;
        // Cuts off the library folder and leaves the file name to look for in the system's folder.
        const std::string face = path.substr(std::string(kFontLibraryFolder).size());
        EXPECT_TRUE(std::filesystem::exists("/usr/share/fonts/truetype/dejavu/" + face)) << face;
      }
      EXPECT_TRUE(named) << code << " " << entry.mapName;
    }
  }
}

}  // namespace
