// Writes a glyph table as a ".fnt" file in either layout the engine reads:
// BMFont binary version 3 (info, common, pages and chars blocks) or the
// engine's own layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorsk_font {

using Bytes = std::vector<std::uint8_t>;

// One glyph in page pixels.
struct Glyph_s {
  std::uint32_t code = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
};

struct Font_s {
  std::string face;
  std::string page;  // the page file name, for the pages block
  int lineHeight = 0;
  int pageWidth = 0;
  int pageHeight = 0;
  std::vector<Glyph_s> glyphs;
};

Bytes WriteBmFont(const Font_s& font);
// Glyph index 0 goes to every code without a glyph of its own below the
// highest code; so the first glyph should be the one such codes show.
Bytes WriteOwnLayout(const Font_s& font);

// The page of 32-bit pixels (0xAARRGGBB, row 0 at the top) as an
// uncompressed A8R8G8B8 ".dds".
Bytes WritePageDds(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace vorsk_font
