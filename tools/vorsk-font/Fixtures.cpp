#include "tools/vorsk-font/Fixtures.h"

#include <cstdint>

namespace vorsk_font {

namespace {

// 'A' to 'D', a space and 'é' (233): 8 x 12 cells side by side on a
// 64 x 16 page, drawn 1 right and 2 down, 10 apart.
Font_s SmallFont() {
  Font_s font;
  font.face = "Fixture";
  font.page = "small.dds";
  font.lineHeight = 12;
  font.pageWidth = 64;
  font.pageHeight = 16;
  const std::uint32_t codes[] = {32, 'A', 'B', 'C', 'D', 233};
  int x = 0;
  for (std::uint32_t code : codes) {
    font.glyphs.push_back({code, x, 0, 8, 12, 1, 2, 10});
    x += 8;
  }
  return font;
}

// Every byte has its own one-pixel cell of a 16 x 16 page: byte k at
// (k mod 16, k / 16), drawn 1 wide and 6 apart, so that a test reads the
// text back from the texture coordinates.
Font_s MenuFont() {
  Font_s font;
  font.face = "Menu fixture";
  font.lineHeight = 12;
  font.pageWidth = 16;
  font.pageHeight = 16;
  for (std::uint32_t code = 0; code < 256; ++code)
    font.glyphs.push_back({code, int(code % 16), int(code / 16), 1, 1, 0, 0, 6});
  return font;
}

Bytes WhitePage(const Font_s& font) {
  return WritePageDds(font.pageWidth, font.pageHeight,
                      std::vector<std::uint32_t>(
                          static_cast<std::size_t>(font.pageWidth * font.pageHeight), 0xFFFFFFFFu));
}

Bytes WithWord(Bytes bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

Bytes WithShort(Bytes bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  return bytes;
}

Bytes Truncated(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// The offset of the chars block's first record in a BMFont file.
std::size_t FirstCharOffset(const Bytes& bytes) {
  std::size_t at = 4;
  while (bytes[at] != 4) {
    at += 5 + (bytes[at + 1] | bytes[at + 2] << 8 | bytes[at + 3] << 16 | bytes[at + 4] << 24);
  }
  return at + 5;
}

}  // namespace

std::vector<Fixture_s> MakeFontFixtures() {
  const Font_s small = SmallFont();
  Font_s large = small;
  large.glyphs.push_back({300, 56, 0, 8, 12, 1, 2, 10});  // beyond the 256 codes
  const Bytes bm = WriteBmFont(large);
  const Bytes own = WriteOwnLayout(small);
  const Bytes page = WhitePage(small);

  Font_s outside = small;
  outside.glyphs[1].x = 60;  // 'A' reaches past the page's right edge
  // The common block's size, right after the info block.
  const std::size_t commonSize = 4 + 5 + (bm[5] | bm[6] << 8) + 1;
  const std::size_t ownHighest = 36;
  const std::size_t ownCount = 40;
  const std::size_t ownIndex = 44;

  const Font_s menu = MenuFont();
  return {
      {"bm.fnt", bm},
      {"bm.dds", page},
      {"own.fnt", own},
      {"own.dds", page},
      {"Courier New_10.fnt", WriteOwnLayout(menu)},
      {"Courier New_10.dds", WhitePage(menu)},
      // Cut inside the chars block: the blocks before it stay.
      {"bm_truncated.fnt", Truncated(bm, FirstCharOffset(bm) + 30)},
      {"bm_truncated.dds", page},
      {"bm_oversized_block.fnt", WithWord(bm, commonSize, 0xFFFFFFF0u)},
      {"bm_oversized_block.dds", page},
      {"bm_outside.fnt", WriteBmFont(outside)},
      {"bm_outside.dds", page},
      {"bm_no_page.fnt", bm},
      {"bm_short.fnt", Truncated(bm, 3)},
      {"own_short.fnt", Truncated(own, 40)},
      {"own_short.dds", page},
      {"own_count.fnt", WithWord(own, ownCount, 0x7FFFFFFFu)},
      {"own_count.dds", page},
      {"own_highest.fnt", WithWord(own, ownHighest, 0xFFFFFFFFu)},
      {"own_highest.dds", page},
      // 'A' names glyph 99 of 6.
      {"own_bad_index.fnt", WithShort(own, ownIndex + 2 * 'A', 99)},
      {"own_bad_index.dds", page},
  };
}

std::vector<Fixture_s> MakeFontSeeds() {
  Font_s large = SmallFont();
  large.glyphs.push_back({300, 56, 0, 8, 12, 1, 2, 10});
  return {{"bm.fnt", WriteBmFont(large)}, {"own.fnt", WriteOwnLayout(SmallFont())}};
}

}  // namespace vorsk_font
