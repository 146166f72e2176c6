/*
 * Turns a glyph table or a page of pixels into file bytes held in memory. The three public writers
 * append to a byte vector through the small Put helpers, which send each number out low byte first
 * whatever the host's byte order. The two font writers take the same Font_s but store different
 * things: BMFont keeps pixel positions and a code in each record, while the engine's own layout
 * keeps page fractions and finds glyphs through an index by code.
 */
#include "tools/vorsk-font/FontWriter.h"

#include <algorithm>
#include <cstring>

namespace vorsk_font {

namespace {

void Put8(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
}
// Keeps the low 16 bits, so a negative offset cast to unsigned comes out in two's complement: -1
// becomes FF FF.
void Put16(Bytes& out, std::uint32_t v) {
  Put8(out, v);
  Put8(out, v >> 8);
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v);
  Put16(out, v >> 16);
}
void PutFloat(Bytes& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put32(out, bits);
}
// The size counts the contents only, not the five bytes of type and size before them, so a reader
// skips a block by 5 + size. Contents are therefore gathered in full before the block is written.
void PutBlock(Bytes& out, std::uint8_t type, const Bytes& contents) {
  Put8(out, type);
  Put32(out, static_cast<std::uint32_t>(contents.size()));
  out.insert(out.end(), contents.begin(), contents.end());
}

}  // namespace

Bytes WriteBmFont(const Font_s& font) {
  Bytes out = {'B', 'M', 'F', 3};
  Bytes info;
  Put16(info, static_cast<std::uint32_t>(font.lineHeight));  // font size
  Put8(info, 0);                                            // bit field
  Put8(info, 0);                                            // character set
  Put16(info, 100);                                         // stretch
  Put8(info, 1);                                            // supersampling
  for (int i = 0; i < 4; ++i) Put8(info, 0);                // padding
  Put8(info, 1);                                            // spacing x
  Put8(info, 1);                                            // spacing y
  Put8(info, 0);                                            // outline
  // The face name follows 14 fixed bytes and ends with a zero: "Fixture" makes a block of 14 + 7 +
  // 1 = 22 bytes.
  info.insert(info.end(), font.face.begin(), font.face.end());
  Put8(info, 0);
  PutBlock(out, 1, info);

  Bytes common;
  Put16(common, static_cast<std::uint32_t>(font.lineHeight));
  Put16(common, static_cast<std::uint32_t>(font.lineHeight));  // base
  Put16(common, static_cast<std::uint32_t>(font.pageWidth));
  Put16(common, static_cast<std::uint32_t>(font.pageHeight));
  Put16(common, 1);  // pages
  Put8(common, 0);   // bit field
  for (int i = 0; i < 4; ++i) Put8(common, 0);  // channels
  PutBlock(out, 2, common);

  Bytes pages(font.page.begin(), font.page.end());
  Put8(pages, 0);
  PutBlock(out, 3, pages);

  Bytes chars;
  // Each record takes 20 bytes and no count is stored; the number of glyphs follows from the block
  // size, so six glyphs give 120.
  for (const Glyph_s& glyph : font.glyphs) {
    Put32(chars, glyph.code);
    Put16(chars, static_cast<std::uint32_t>(glyph.x));
    Put16(chars, static_cast<std::uint32_t>(glyph.y));
    Put16(chars, static_cast<std::uint32_t>(glyph.width));
    Put16(chars, static_cast<std::uint32_t>(glyph.height));
    Put16(chars, static_cast<std::uint32_t>(glyph.xOffset));
    Put16(chars, static_cast<std::uint32_t>(glyph.yOffset));
    Put16(chars, static_cast<std::uint32_t>(glyph.xAdvance));
    Put8(chars, 0);   // page
    Put8(chars, 15);  // all channels
  }
  PutBlock(out, 4, chars);
  return out;
}

// The fixed part is 44 bytes, with the highest code at 36 and the glyph count at 40. The index
// takes two bytes per code up to the highest, then come 28 bytes per glyph. With 233 as the
// highest code, glyph records start at 44 + 2 * 234 = 512. Fixtures.cpp patches files at these
// offsets, so they must change together.
Bytes WriteOwnLayout(const Font_s& font) {
  Bytes out = {'Q', 'F', 'N', 'T'};
  for (int i = 0; i < 3; ++i) Put32(out, 0);
  PutFloat(out, 0.0f);
  PutFloat(out, static_cast<float>(font.lineHeight));
  for (int i = 0; i < 3; ++i) Put32(out, 0);
  std::uint32_t highest = 0;
  for (const Glyph_s& glyph : font.glyphs) highest = std::max(highest, glyph.code);
  Put32(out, highest);
  Put32(out, static_cast<std::uint32_t>(font.glyphs.size()));
  std::vector<std::uint16_t> index(highest + 1, 0);
  // If a code occurs twice, the later glyph wins. Entries are 16 bits wide, which bounds the glyph
  // numbers they can hold.
  for (std::size_t k = 0; k < font.glyphs.size(); ++k)
    index[font.glyphs[k].code] = static_cast<std::uint16_t>(k);
  for (std::uint16_t entry : index) Put16(out, entry);
  const float width = static_cast<float>(font.pageWidth);
  const float height = static_cast<float>(font.pageHeight);
  // Cell position and size are fractions of the page, so the page size must not be zero: x 8 on a
  // page 64 wide gives 0.125. yOffset has no field in this layout; ToLineCell in the rasteriser
  // moves it into the pixels instead.
  for (const Glyph_s& glyph : font.glyphs) {
    PutFloat(out, static_cast<float>(glyph.x) / width);
    PutFloat(out, static_cast<float>(glyph.y) / height);
    PutFloat(out, static_cast<float>(glyph.width) / width);
    PutFloat(out, static_cast<float>(glyph.height) / height);
    PutFloat(out, static_cast<float>(glyph.xOffset));
    PutFloat(out, static_cast<float>(glyph.width));
    PutFloat(out, static_cast<float>(glyph.xAdvance));
  }
  return out;
}

// Magic and header take 4 + 124 = 128 bytes and the pixels follow without row padding, so a 64 x
// 16 page makes 128 + 4096 = 4224 bytes. The pixel count is not checked against width * height.
Bytes WritePageDds(int width, int height, const std::vector<std::uint32_t>& pixels) {
  Bytes out = {'D', 'D', 'S', ' '};
  Put32(out, 124);
  Put32(out, 0x100F);  // caps, height, width, pitch and pixel format are set
  Put32(out, static_cast<std::uint32_t>(height));
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(width * 4));
  Put32(out, 0);  // depth
  Put32(out, 0);  // mip levels
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);
  Put32(out, 0x41);  // RGB with alpha
  Put32(out, 0);
  Put32(out, 32);
  // Masks for red, green, blue and alpha, matching the 0xAARRGGBB pixels.
  Put32(out, 0x00FF0000);
  Put32(out, 0x0000FF00);
  Put32(out, 0x000000FF);
  Put32(out, 0xFF000000);
  Put32(out, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (std::uint32_t pixel : pixels) Put32(out, pixel);  // B, G, R, A bytes
  return out;
}

}  // namespace vorsk_font
