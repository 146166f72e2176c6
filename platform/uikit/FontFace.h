// Font faces through FreeType: a face opened from the bytes of its file,
// its glyph indices, advances, kerning and line metrics at a pixel size,
// and glyphs rendered as 8-bit coverage, with faux bold, faux italic and an
// outline made from the outline when a style asks for them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace uikit {

// Styles a glyph may be rendered in.
enum GlyphStyle : std::uint8_t { kStyleFauxBold = 1, kStyleFauxItalic = 2, kStyleOutline = 4 };

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  // pen to the bitmap's left edge, pixels
  int top = 0;   // baseline up to the bitmap's top edge, pixels
  std::vector<std::uint8_t> pixels;  // width × height, rows top down
};

class FontFace;

// The FreeType library every face is opened in.
class FontEngine {
 public:
  FontEngine();
  ~FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  bool IsValid() const { return m_library != nullptr; }
  // Null when FreeType refuses the bytes as a face.
  std::shared_ptr<FontFace> OpenFace(std::vector<std::uint8_t> bytes, std::uint32_t id);

 private:
  void* m_library = nullptr;
};

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  std::uint32_t GetId() const { return m_id; }
  std::string GetFamilyName() const;
  // 0 when the face has no glyph for the character.
  std::uint32_t GlyphIndex(char32_t character) const;
  float Advance(std::uint32_t glyph, unsigned pixelSize);
  // The kerning between two glyphs, in pixels (usually negative or 0).
  float Kerning(std::uint32_t left, std::uint32_t right, unsigned pixelSize);
  float Ascender(unsigned pixelSize);
  float LineHeight(unsigned pixelSize);
  bool Render(std::uint32_t glyph, unsigned pixelSize, std::uint8_t style, GlyphBitmap& out);

 private:
  friend class FontEngine;
  FontFace(void* library, void* face, std::vector<std::uint8_t> bytes, std::uint32_t id);
  bool SetSize(unsigned pixelSize);

  void* m_library;
  void* m_face;
  std::vector<std::uint8_t> m_bytes;  // FreeType reads the face from them
  std::uint32_t m_id;
  unsigned m_size = 0;
  std::map<std::pair<std::uint32_t, unsigned>, float> m_advances;
};

// The characters of a UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace uikit
