// The two ".fnt" layouts a bitmap font is read from: the published BMFont
// binary format, version 3, and the engine's own layout. Parsing is a pure
// function of the bytes and the size of the glyph page, so that the loader,
// the font tool and the fuzz target share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

struct FontGlyph_s {
  std::int16_t xOffset = 0;
  std::int16_t yOffset = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t xAdvance = 0;
  float u = 0;
  float v = 0;
  float du = 0;
  float dv = 0;
};

struct FontData_s {
  std::vector<FontGlyph_s> glyphs;
  // Glyph indices by character code.
  std::vector<std::uint16_t> glyphIndex;
  std::int32_t lineHeight = 0;
  bool bmFont = false;
};

// The tag that starts a BMFont binary file of version 3.
inline constexpr std::uint8_t kBmFontTag[4] = {0x42, 0x4D, 0x46, 0x03};
// The size of the own layout's header, up to the glyph index table.
inline constexpr std::size_t kOwnFontHeaderSize = 44;
inline constexpr std::size_t kBmFontCharSize = 20;
inline constexpr std::size_t kOwnFontGlyphSize = 28;

// Reads the font from the bytes; the page size (in pixels) turns BMFont
// glyph rectangles into texture coordinates. False with the reason when
// the file is refused. Damage the reader can step over (a BMFont file cut
// inside a block, a glyph outside the page, a character code above 255)
// leaves out what it touches and is named in warning; the rest is read.
bool ParseFontFile(const std::uint8_t* data, std::size_t size, std::int32_t pageWidth,
                   std::int32_t pageHeight, FontData_s& font, std::string& error,
                   std::string& warning);

}  // namespace qvl
