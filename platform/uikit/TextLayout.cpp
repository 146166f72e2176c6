/*
 * Splits text into words, sets the words on lines and turns them into glyph positions in the box's
 * space. layoutText chooses the pixel size and runs layoutAt, again at each smaller size under
 * auto-fit until the result fits or the minimum is reached. Each pass measures afresh, since
 * advances, kerning and line breaks depend on the size.
 */
#include "platform/uikit/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace uikit {

namespace {

struct Word {
  std::vector<std::uint32_t> glyphs;
  std::vector<float> offsets;  // pen offset of each glyph from the word's start
  float width = 0;
};

Word shapeWord(FontFace& face, const std::u32string& chars, std::size_t from, std::size_t to,
               unsigned size) {
  Word word;
  float pen = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = from; i < to; ++i) {
    const std::uint32_t glyph = face.GlyphIndex(chars[i]);
    // Glyph 0 doubles as "no previous glyph", so no kerning follows it. With advances 10 and 8 and
    // kerning -1, the offsets are 0 and 9 and the width 17.
    if (previous) pen += face.Kerning(previous, glyph, size);
    word.glyphs.push_back(glyph);
    word.offsets.push_back(pen);
    pen += face.Advance(glyph, size);
    previous = glyph;
  }
  word.width = pen;
  return word;
}

TextLayoutResult layoutAt(FontFace& face, const std::u32string& chars, const TextFormat& format,
                          float boxWidth, unsigned size) {
  TextLayoutResult result;
  result.pixelSize = size;
  result.lineHeight = face.LineHeight(size);
  const float ascender = face.Ascender(size);
  const float space = face.Advance(face.GlyphIndex(U' '), size);
  struct Line {
    std::vector<std::pair<Word, float>> words;  // word and its x
    float width = 0;
  };
  std::vector<Line> lines(1);
  std::size_t i = 0;
  while (i <= chars.size()) {
    if (i == chars.size()) break;
    if (chars[i] == U'\n') {
      // Each newline opens a line even if nothing follows: "a\n" has two lines and empty text one,
      // and both count toward the height.
      lines.emplace_back();
      ++i;
      continue;
    }
    if (chars[i] == U' ') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < chars.size() && chars[end] != U' ' && chars[end] != U'\n') ++end;
    // The spaces before the word count where it follows another on its line.
    std::size_t spaces = 0;
    for (std::size_t k = i; k > 0 && chars[k - 1] == U' '; --k) ++spaces;
    Word word = shapeWord(face, chars, i, end, size);
    Line* line = &lines.back();
    // Spaces before a line's first word are dropped, as are those at a wrap.
    float x = line->words.empty() ? 0 : line->width + space * static_cast<float>(spaces);
    // In a box of 100, a line of 60, a space of 5 and a word of 40 reach 105, so the word wraps. A
    // word wider than the box is not split; it stands on its own line and overhangs.
    if (format.wrap && !line->words.empty() && x + word.width > boxWidth) {
      lines.emplace_back();
      line = &lines.back();
      x = 0;
    }
    line->width = x + word.width;
    line->words.emplace_back(std::move(word), x);
    i = end;
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    float shift = 0;
    // Negative for a line wider than the box, which then overhangs both sides equally.
    if (format.align == TextAlign::kCentre) shift = (boxWidth - line.width) * 0.5f;
    if (format.align == TextAlign::kRight) shift = boxWidth - line.width;
    const float baseline = ascender + result.lineHeight * static_cast<float>(n);
    for (const auto& [word, x] : line.words) {
      for (std::size_t g = 0; g < word.glyphs.size(); ++g) {
        result.glyphs.push_back({word.glyphs[g], std::round(shift + x + word.offsets[g]), baseline});
      }
    }
    result.lineWidths.push_back(line.width);
  }
  return result;
}

bool fits(const TextLayoutResult& r, float boxWidth, float boxHeight) {
  for (float w : r.lineWidths) {
    if (w > boxWidth) return false;
  }
  return r.lineHeight * static_cast<float>(r.lineWidths.size()) <= boxHeight;
}

}  // namespace

TextLayoutResult layoutText(FontFace& face, const std::string& utf8, const TextFormat& format,
                            float boxWidth, float boxHeight, float sizeScale) {
  const std::u32string chars = decodeUtf8(utf8);
  unsigned size = static_cast<unsigned>(std::max(1.0f, std::round(format.size * sizeScale)));
  TextLayoutResult result = layoutAt(face, chars, format, boxWidth, size);
  // Stops at kMinimumTextSize even if the text still overflows; a size already at or below it is
  // kept.
  while (format.autoFit && size > kMinimumTextSize && !fits(result, boxWidth, boxHeight)) {
    result = layoutAt(face, chars, format, boxWidth, --size);
  }
  return result;
}

}  // namespace uikit
