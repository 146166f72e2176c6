/*
 * Turns the bytes of a font file into glyph metrics and texture coordinates. The tag selects the
 * BMFont reader, and a file with another tag goes to the own layout's reader. Both check lengths
 * against the bytes left before reading, but the BMFont reader steps over damage with a warning,
 * while the own layout is refused when its tables do not fit.
 */
#include "engine/graphics/FontFile.h"

#include <cmath>
#include <cstring>

namespace qvl {

namespace {

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment of the data matters.
std::uint32_t ReadU32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
         std::uint32_t(at[3]) << 24;
}

std::int16_t ReadS16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(std::uint16_t(at[0] | at[1] << 8));
}

std::uint16_t ReadU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

float ReadFloat(const std::uint8_t* at) {
  const std::uint32_t bits = ReadU32(at);
  float value;
  // Copying the bits reinterprets them as a float without breaking the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Truncated toward zero into [low, high]; not a number gives 0.
std::int32_t TruncatedInRange(float value, std::int32_t low, std::int32_t high) {
  if (!(value == value)) return 0;
  // The limits are tested before the cast, because converting a float that does not fit the
  // integer is undefined. With limits -32768 and 32767, 40000 gives 32767 and -2.7 gives -2.
  if (value <= static_cast<float>(low)) return low;
  if (value >= static_cast<float>(high)) return high;
  return static_cast<std::int32_t>(value);
}

// A finite texture coordinate, else 0.
float Coordinate(float value) {
  return std::isfinite(value) ? value : 0.0f;
}

void Note(std::string& warning, const std::string& text) {
  // Keeps the first warning; later ones are dropped.
  if (warning.empty()) warning = text;
}

bool ParseBmFont(const std::uint8_t* data, std::size_t size, std::int32_t pageWidth,
                 std::int32_t pageHeight, FontData_s& font, std::string& warning) {
  font.bmFont = true;
  font.glyphIndex.assign(256, 0);
  const float scaleU = pageWidth > 0 ? 1.0f / static_cast<float>(pageWidth) : 0.0f;
  const float scaleV = pageHeight > 0 ? 1.0f / static_cast<float>(pageHeight) : 0.0f;
  std::size_t at = sizeof kBmFontTag;
  while (at < size) {
    // A block starts with a type byte and a four-byte length.
    if (size - at < 5) {
      Note(warning, "a block header is cut short");
      break;
    }
    const std::uint8_t type = data[at];
    const std::uint32_t blockSize = ReadU32(data + at + 1);
    at += 5;
    // Comparing with the bytes left, not with at + blockSize, cannot overflow. It also keeps at no
    // greater than size, which the subtractions rely on.
    if (blockSize > size - at) {
      Note(warning, "a block is larger than the data left");
      break;
    }
    const std::uint8_t* block = data + at;
    if (type == 2 && blockSize >= 2) {
      font.lineHeight = ReadS16(block);
    } else if (type == 4) {
      // The division drops an incomplete last record: 50 bytes give two records, and the last 10
      // bytes are ignored.
      for (std::uint32_t k = 0; k < blockSize / kBmFontCharSize; ++k) {
        const std::uint8_t* record = block + k * kBmFontCharSize;
        const std::uint32_t id = ReadU32(record);
        if (id >= 256) {
          Note(warning, "a character code above 255 is left out");
          continue;
        }
        const std::int16_t x = ReadS16(record + 4);
        const std::int16_t y = ReadS16(record + 6);
        FontGlyph_s glyph;
        glyph.width = ReadU16(record + 8);
        glyph.height = ReadU16(record + 10);
        glyph.xOffset = ReadS16(record + 12);
        glyph.yOffset = ReadS16(record + 14);
        glyph.xAdvance = ReadS16(record + 16);
        // The sums are done in int, so they do not wrap at 16 bits. Without a page size the check
        // is skipped and the coordinates come out as 0, but the metrics are kept.
        if (pageWidth > 0 && pageHeight > 0 &&
            (x < 0 || y < 0 || x + glyph.width > pageWidth || y + glyph.height > pageHeight)) {
          Note(warning, "a glyph outside the page is left out");
          continue;
        }
        if (font.glyphs.size() >= 0xFFFF) break;
        glyph.u = x * scaleU;
        glyph.v = y * scaleV;
        glyph.du = glyph.width * scaleU;
        glyph.dv = glyph.height * scaleV;
        // The index is taken before the push, so it names the glyph about to be added. If a code
        // occurs twice, the later record wins.
        font.glyphIndex[id] = static_cast<std::uint16_t>(font.glyphs.size());
        font.glyphs.push_back(glyph);
      }
    }
    at += blockSize;
  }
  return true;
}

bool ParseOwnLayout(const std::uint8_t* data, std::size_t size, FontData_s& font,
                    std::string& error, std::string& warning) {
  if (size < kOwnFontHeaderSize) {
    error = "the header is cut short";
    return false;
  }
  font.lineHeight = TruncatedInRange(ReadFloat(data + 20), -32768, 32767);
  // 64-bit arithmetic keeps the sizes exact: a highest code of 0xFFFFFFFF needs 8589934592 index
  // bytes, which would wrap to 0 in 32 bits.
  const std::uint64_t highest = ReadU32(data + 36);
  const std::uint64_t count = ReadU32(data + 40);
  const std::uint64_t left = size - kOwnFontHeaderSize;
  const std::uint64_t indexBytes = 2 * (highest + 1);
  // The first test must come first, since it keeps left - indexBytes from going below zero. A
  // highest code of 255 with 10 glyphs needs 512 + 280 = 792 bytes after the header.
  if (indexBytes > left || count > 0xFFFF || count * kOwnFontGlyphSize > left - indexBytes) {
    error = "the character or glyph count is larger than the data holds";
    return false;
  }
  const std::uint8_t* index = data + kOwnFontHeaderSize;
  font.glyphIndex.resize(static_cast<std::size_t>(highest + 1));
  for (std::size_t c = 0; c < font.glyphIndex.size(); ++c) font.glyphIndex[c] = ReadU16(index + 2 * c);
  const std::uint8_t* records = index + indexBytes;
  // The records carry no height, so each glyph takes the line height, with a negative one becoming
  // 0.
  const auto height = static_cast<std::uint16_t>(TruncatedInRange(
      static_cast<float>(font.lineHeight), 0, 0xFFFF));
  font.glyphs.resize(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
    const std::uint8_t* record = records + k * kOwnFontGlyphSize;
    FontGlyph_s& glyph = font.glyphs[k];
    glyph.u = Coordinate(ReadFloat(record));
    glyph.v = Coordinate(ReadFloat(record + 4));
    glyph.du = Coordinate(ReadFloat(record + 8));
    glyph.dv = Coordinate(ReadFloat(record + 12));
    glyph.xOffset = static_cast<std::int16_t>(TruncatedInRange(ReadFloat(record + 16), -32768, 32767));
    glyph.width = static_cast<std::uint16_t>(TruncatedInRange(ReadFloat(record + 20), 0, 0xFFFF));
    glyph.xAdvance = static_cast<std::int16_t>(TruncatedInRange(ReadFloat(record + 24), -32768, 32767));
    glyph.height = height;
    if (glyph.u < 0.0f || glyph.v < 0.0f || glyph.u + glyph.du > 1.0f || glyph.v + glyph.dv > 1.0f) {
      Note(warning, "a glyph outside the page is clamped to it");
      // The origin is clamped before the extents, which are then measured from it: u 0.75 with du
      // 0.5 keeps u and cuts du to 0.25.
      glyph.u = glyph.u < 0.0f ? 0.0f : (glyph.u > 1.0f ? 1.0f : glyph.u);
      glyph.v = glyph.v < 0.0f ? 0.0f : (glyph.v > 1.0f ? 1.0f : glyph.v);
      if (glyph.u + glyph.du > 1.0f) glyph.du = 1.0f - glyph.u;
      if (glyph.v + glyph.dv > 1.0f) glyph.dv = 1.0f - glyph.v;
    }
  }
  return true;
}

}  // namespace

bool ParseFontFile(const std::uint8_t* data, std::size_t size, std::int32_t pageWidth,
                   std::int32_t pageHeight, FontData_s& font, std::string& error,
                   std::string& warning) {
  font = FontData_s();
  // The tag comparison below reads four bytes.
  if (size < 4) {
    error = "the file is shorter than its tag";
    return false;
  }
  if (std::memcmp(data, kBmFontTag, sizeof kBmFontTag) == 0)
    return ParseBmFont(data, size, pageWidth, pageHeight, font, warning);
  return ParseOwnLayout(data, size, font, error, warning);
}

}  // namespace qvl
