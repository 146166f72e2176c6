// Lays a text field's text out in its box: glyphs advanced with kerning,
// lines broken at '\n' and, with wrap, between words; each line aligned;
// with auto-fit the size shrinks until the text fits the box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uikit/DisplayNode.h"
#include "platform/uikit/FontFace.h"

namespace uikit {

struct PlacedGlyph {
  std::uint32_t glyph = 0;
  float x = 0;  // pen position on the baseline, in the box's space
  float y = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  unsigned pixelSize = 0;
  float lineHeight = 0;
  std::vector<float> lineWidths;
};

// The smallest size auto-fit shrinks to.
inline constexpr unsigned kMinimumTextSize = 4;

TextLayoutResult layoutText(FontFace& face, const std::string& utf8, const TextFormat& format,
                            float boxWidth, float boxHeight, float sizeScale = 1);

}  // namespace uikit
