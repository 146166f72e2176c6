// The font mapping file ("QVLInterfaces/gfxFontLib/GfxFontMapping.xml"):
// the font library folder, and per language the movies' font names with the
// fonts drawn in their place. Only the nesting and the attributes count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

inline constexpr int kFontLanguageCount = 7;
// The language codes, by the engine's language index.
extern const char* const kFontLanguageCodes[kFontLanguageCount];

struct FontMappingEntry_s {
  std::string mapName;
  std::string sourceFont;
  std::uint32_t flags = 16;
  float scale = 1;
};

struct FontMappingFile_s {
  std::string libDir;
  std::vector<FontMappingEntry_s> languages[kFontLanguageCount];
};

// The flags of a "FontType" text; an unknown text gives 16 (original).
std::uint32_t fontTypeFlags(const char* type);
// Parses the file's text; false (out untouched) when it does not parse.
bool parseFontMapping(const char* text, FontMappingFile_s& out);

}  // namespace qvl
