/*
 * Renders a font face with FreeType into one page of 32-bit pixels and the glyph table that
 * describes it. RasteriseFace first copies each glyph's coverage and metrics out of FreeType, then
 * closes the library, packs the copies into rows and finally writes coverage as alpha. Packing has
 * to finish before any pixel is written, because the page height depends on it.
 */
#include "tools/vorsk-font/Rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace vorsk_font {

namespace {

constexpr int kPageWidth = 256;
constexpr int kMaxPageHeight = 1024;

// Gives 95 ASCII and 96 Latin-1 codes in ascending order, leaving out the control codes 127 to
// 159.
std::vector<std::uint32_t> Codes() {
  std::vector<std::uint32_t> codes;
  for (std::uint32_t c = 32; c < 127; ++c) codes.push_back(c);
  for (std::uint32_t c = 160; c < 256; ++c) codes.push_back(c);
  return codes;
}

// Moves the glyph's coverage into a cell as tall as the line, at its offset
// below the line's top; rows outside the line are cut.
void ToLineCell(Glyph_s& glyph, std::vector<std::uint8_t>& coverage, int lineHeight) {
  const std::size_t width = static_cast<std::size_t>(glyph.width);
  std::vector<std::uint8_t> cell(width * static_cast<std::size_t>(lineHeight), 0);
  // With yOffset 3, rows 0 to 6 land on 3 to 9; with yOffset -1, row 0 is dropped.
  for (int row = 0; row < glyph.height; ++row) {
    const int target = row + glyph.yOffset;
    if (target < 0 || target >= lineHeight) continue;
    std::copy_n(coverage.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(row)),
                width, cell.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(target)));
  }
  coverage = std::move(cell);
  glyph.height = lineHeight;
  // The offset is now part of the cell, so keeping it would shift the glyph twice.
  glyph.yOffset = 0;
}

}  // namespace

// On failure error is set and false returned. When the glyphs do not fit, the line height and face
// name are already replaced, while the pixels and glyph list are still the old ones.
bool RasteriseFace(const std::string& facePath, int pixelSize, bool premultiplied, bool lineCells,
                   Page_s& page, std::string& error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType does not start";
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    // The face is open here if only setting the size failed; it goes before the library that owns
    // it.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    error = facePath + ": not a face FreeType can read at that size";
    return false;
  }
  // FreeType metrics are in 1/64 pixel; the shift drops the fraction, so 864 (13.5) becomes 13.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  page.font.lineHeight = static_cast<int>(face->size->metrics.height >> 6);
  page.font.face = face->family_name ? face->family_name : "";

  struct Bitmap_s {
    Glyph_s glyph;
    std::vector<std::uint8_t> coverage;
  };
  std::vector<Bitmap_s> bitmaps;
  for (std::uint32_t code : Codes()) {
    // A code that fails to load is left out. One the face merely lacks still loads, as the face's
    // missing-glyph picture.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    Bitmap_s bitmap;
    bitmap.glyph.code = code;
    bitmap.glyph.width = static_cast<int>(slot->bitmap.width);
    bitmap.glyph.height = static_cast<int>(slot->bitmap.rows);
    bitmap.glyph.xOffset = slot->bitmap_left;
    // bitmap_top counts up from the baseline: ascender 10 and top 7 put the glyph 3 below the
    // line's top.
    bitmap.glyph.yOffset = ascender - slot->bitmap_top;
    bitmap.glyph.xAdvance = static_cast<int>(slot->advance.x >> 6);
    // Rows are copied one by one to drop the padding in pitch, and copied at all because the next
    // load reuses the slot.
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
      const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
      bitmap.coverage.insert(bitmap.coverage.end(), line, line + slot->bitmap.width);
    }
    if (lineCells) ToLineCell(bitmap.glyph, bitmap.coverage, page.font.lineHeight);
    bitmaps.push_back(std::move(bitmap));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // Shelf packing in code order, one pixel apart so that point sampling
  // never reads a neighbour.
  int x = 1;
  int y = 1;
  int shelf = 0;
  for (Bitmap_s& bitmap : bitmaps) {
    // At x 250 a glyph 5 wide still fits, leaving column 255 free; one 6 wide starts a new shelf.
    if (x + bitmap.glyph.width + 1 > kPageWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    bitmap.glyph.x = x;
    bitmap.glyph.y = y;
    x += bitmap.glyph.width + 1;
    shelf = std::max(shelf, bitmap.glyph.height);
  }
  // Doubles from 16 until the last shelf and its border fit: y 40 with shelf 12 needs 53 and gets
  // 64.
  int height = 16;
  while (height < y + shelf + 1) height *= 2;
  if (height > kMaxPageHeight) {
    error = "the glyphs do not fit one page";
    return false;
  }
  page.font.pageWidth = kPageWidth;
  page.font.pageHeight = height;
  // Straight alpha keeps empty pixels white like the glyphs, so only alpha varies across an edge.
  const std::uint32_t empty = premultiplied ? 0u : 0x00FFFFFFu;
  page.pixels.assign(static_cast<std::size_t>(kPageWidth * height), empty);
  page.font.glyphs.clear();
  for (const Bitmap_s& bitmap : bitmaps) {
    const Glyph_s& glyph = bitmap.glyph;
    for (int row = 0; row < glyph.height; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        // Coverage 0x80 becomes 0x80808080 premultiplied and 0x80FFFFFF otherwise.
        const std::uint32_t alpha = bitmap.coverage[static_cast<std::size_t>(row * glyph.width + column)];
        page.pixels[static_cast<std::size_t>((glyph.y + row) * kPageWidth + glyph.x + column)] =
            alpha << 24 | (premultiplied ? alpha * 0x010101u : 0x00FFFFFFu);
      }
    }
    // Code order is kept, so the space, if it loaded, is glyph 0, which WriteOwnLayout gives to
    // codes without a glyph.
    page.font.glyphs.push_back(glyph);
  }
  return true;
}

}  // namespace vorsk_font
