// Rasterises the printable Latin-1 characters (32-126 and 160-255) of a
// TrueType face at a pixel size into one glyph page with FreeType.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vorsk-font/FontWriter.h"

namespace vorsk_font {

struct Page_s {
  Font_s font;
  // 0xAARRGGBB, row 0 at the top: the coverage as alpha, over white, or
  // also as the colour when premultiplied.
  std::vector<std::uint32_t> pixels;
};

// False with the reason when the face cannot be read or the glyphs do not
// fit a 1024 x 1024 page.
// A BMFont page is premultiplied: the engine blends it by its colour. With
// lineCells every glyph is a cell as tall as the line with its offset below
// the line's top drawn in, as the engine's own layout has no vertical
// offsets and draws each glyph the line's height.
bool RasteriseFace(const std::string& facePath, int pixelSize, bool premultiplied, bool lineCells,
                   Page_s& page, std::string& error);

}  // namespace vorsk_font
