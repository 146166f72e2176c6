/*
 * Opens font faces from memory through FreeType and turns their glyphs into metrics and 8-bit
 * coverage bitmaps. The engine owns the library handle; a face borrows it and owns the font bytes
 * that FreeType goes on reading. Metrics and rendering first select a pixel size on the face,
 * whose current size and glyph slot are shared state, so each glyph load overwrites the last one.
 * Lengths come back in 26.6 fixed point, 64 units to a pixel. The UTF-8 decoder at the end yields
 * the code points that glyph lookup takes.
 */
#include "platform/uikit/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cstring>

namespace uikit {

namespace {

// Faux styles, relative to the pixel size: emboldening strength, italic
// slant and outline radius.
constexpr double kFauxBoldRatio = 0.045;
constexpr double kFauxItalicSlant = 0.25;
constexpr double kOutlineRatio = 0.01;

FT_Library lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face face(void* p) { return static_cast<FT_Face>(p); }

void copyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out) {
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = left;
  out.top = top;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  // Another pixel mode keeps its size and offsets but leaves the coverage all zero.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  for (int y = 0; y < out.height; ++y) {
    // Rows are copied singly because the pitch may exceed the width. With a negative pitch the
    // bottom row comes first in memory, so row 0 of 10 is read from memory row 9.
    const unsigned char* row = bitmap.pitch >= 0
                                   ? bitmap.buffer + y * bitmap.pitch
                                   : bitmap.buffer + (out.height - 1 - y) * -bitmap.pitch;
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width, row,
                static_cast<std::size_t>(out.width));
  }
}

}  // namespace

FontEngine::FontEngine() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) m_library = library;
}

// FreeType destroys the faces still open in a library along with it, so every FontFace must be
// released before its engine.
FontEngine::~FontEngine() {
  if (m_library) FT_Done_FreeType(lib(m_library));
}

std::shared_ptr<FontFace> FontEngine::OpenFace(std::vector<std::uint8_t> bytes, std::uint32_t id) {
  if (!m_library || bytes.empty()) return nullptr;
  FT_Face ftFace = nullptr;
  if (FT_New_Memory_Face(lib(m_library), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                         &ftFace) != 0) {
    return nullptr;
  }
  // Moving the vector keeps its buffer at the same address, so the pointer FreeType holds stays
  // valid.
  return std::shared_ptr<FontFace>(new FontFace(m_library, ftFace, std::move(bytes), id));
}

FontFace::FontFace(void* library, void* ftFace, std::vector<std::uint8_t> bytes, std::uint32_t id)
    : m_library(library), m_face(ftFace), m_bytes(std::move(bytes)), m_id(id) {}

// The face closes before m_bytes is destroyed, as members outlive the destructor's body.
FontFace::~FontFace() { FT_Done_Face(face(m_face)); }

std::string FontFace::GetFamilyName() const {
  const char* name = face(m_face)->family_name;
  return name ? name : "";
}

bool FontFace::SetSize(unsigned pixelSize) {
  if (pixelSize == 0) return false;
  if (m_size == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face(m_face), 0, pixelSize) != 0) return false;
  m_size = pixelSize;
  return true;
}

std::uint32_t FontFace::GlyphIndex(char32_t character) const {
  return FT_Get_Char_Index(face(m_face), character);
}

float FontFace::Advance(std::uint32_t glyph, unsigned pixelSize) {
  const auto key = std::make_pair(glyph, pixelSize);
  const auto it = m_advances.find(key);
  if (it != m_advances.end()) return it->second;
  float advance = 0;
  if (SetSize(pixelSize) && FT_Load_Glyph(face(m_face), glyph, FT_LOAD_DEFAULT) == 0) {
    advance = static_cast<float>(face(m_face)->glyph->advance.x) / 64.0f;
  }
  // A failed load is stored as 0 as well, so it isn't tried again.
  m_advances.emplace(key, advance);
  return advance;
}

float FontFace::Kerning(std::uint32_t left, std::uint32_t right, unsigned pixelSize) {
  if (!FT_HAS_KERNING(face(m_face)) || !SetSize(pixelSize)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face(m_face), left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return static_cast<float>(delta.x) / 64.0f;
}

float FontFace::Ascender(unsigned pixelSize) {
  if (!SetSize(pixelSize)) return 0;
  return static_cast<float>(face(m_face)->size->metrics.ascender) / 64.0f;
}

float FontFace::LineHeight(unsigned pixelSize) {
  if (!SetSize(pixelSize)) return 0;
  return static_cast<float>(face(m_face)->size->metrics.height) / 64.0f;
}

bool FontFace::Render(std::uint32_t glyph, unsigned pixelSize, std::uint8_t style,
                      GlyphBitmap& out) {
  out = GlyphBitmap();
  if (!SetSize(pixelSize)) return false;
  FT_Face f = face(m_face);
  // Embedded bitmaps are skipped because the styles below work on outlines.
  if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = f->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (style & kStyleFauxBold) {
    // The strength is in 1/64 pixel: at size 32, 0.045 * 32 * 64 gives 92, about 1.4 pixels.
    FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(kFauxBoldRatio * pixelSize * 64));
  }
  if (style & kStyleFauxItalic) {
    // A 16.16 shear: x grows by a quarter of y, so a point 20 pixels above the baseline moves 5 to
    // the right.
    FT_Matrix slant{0x10000, static_cast<FT_Fixed>(kFauxItalicSlant * 0x10000), 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &slant);
  }
  if (style & kStyleOutline) {
    FT_Glyph outline = nullptr;
    if (FT_Get_Glyph(slot, &outline) != 0) return false;
    FT_Stroker stroker = nullptr;
    bool done = false;
    if (FT_Stroker_New(lib(m_library), &stroker) == 0) {
      // One whole pixel is added so small sizes still get a visible line: size 32 gives 20 + 64 =
      // 84 units, about 1.3 pixels.
      const FT_Fixed radius = static_cast<FT_Fixed>(kOutlineRatio * pixelSize * 64) + 64;
      FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      // Each step frees its input and puts the result in outline when it succeeds, so the single
      // FT_Done_Glyph below releases whichever glyph is current.
      if (FT_Glyph_Stroke(&outline, stroker, 1) == 0 &&
          FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(outline);
        copyBitmap(bitmap->bitmap, bitmap->left, bitmap->top, out);
        done = true;
      }
      FT_Stroker_Done(stroker);
    }
    FT_Done_Glyph(outline);
    return done;
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
  return true;
}

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that can't
    // start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || end - p <= extra) {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1: C3 & 1F is 3, and 3 << 6
    // | 29 gives U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken lead byte is still
      // decoded.
      ++p;
      continue;
    }
    out.push_back(cp);
    p += extra + 1;
  }
  return out;
}

}  // namespace uikit
