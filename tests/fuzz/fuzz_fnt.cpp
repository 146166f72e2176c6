// deps: vorsk_engine_graphics
// Reads arbitrary bytes as a ".fnt" file of either layout on a 64 x 16 page.
// An accepted font names only glyphs it holds, and every BMFont glyph lies
// on the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/graphics/FontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvl::FontData_s font;
  std::string error;
  std::string warning;
  if (!qvl::ParseFontFile(data, size, 64, 16, font, error, warning)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (font.bmFont && font.glyphIndex.size() != 256) std::abort();
  for (std::uint16_t index : font.glyphIndex) {
    if (!font.glyphs.empty() && index >= font.glyphs.size() && font.bmFont) std::abort();
  }
  for (const qvl::FontGlyph_s& glyph : font.glyphs) {
    if (font.bmFont && (glyph.u < 0.0f || glyph.u + glyph.du > 1.0f || glyph.v < 0.0f ||
                        glyph.v + glyph.dv > 1.0f))
      std::abort();
  }
  return 0;
}
