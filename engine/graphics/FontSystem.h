// qvl::Font_c and qvl::FontSystem_c: bitmap-font text. A font is a glyph
// table read from a ".fnt" file and a material whose texture is the glyph
// page, the ".dds" of the same base name. The font system writes one line of
// text with a font through the 2D quad batcher, with a drop shadow, left-,
// centre- or right-aligned.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/graphics/FontFile.h"

namespace qvl {

class Material_c;

class Font_c : public Resource_c {
 public:
  static inline int s_typeIndex = -1;
  static int StaticTypeIndex() { return s_typeIndex; }

  Font_c() = default;
  ~Font_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  bool Load(const char* path) override { return LoadFromFile(path); }
  // Releases the material.
  void Unload() override;

  // Reads the file through the mount manager; false when it cannot be read
  // or is refused. A missing page texture leaves the font without a
  // material: its glyphs are read, and its text draws nothing.
  bool LoadFromFile(const char* path);
  // The glyph of the character code, or null.
  const FontGlyph_s* FindGlyph(std::uint32_t code) const;

  Material_c* GetMaterial() const { return m_material; }
  std::int32_t GetLineHeight() const { return m_font.lineHeight; }
  const FontData_s& GetData() const { return m_font; }

 private:
  // The 2D material of the page base + ".dds"; null when the page is missing.
  void SetUpMaterial(const char* path);

  FontData_s m_font;
  Material_c* m_material = nullptr;
};

class FontSystem_c : public TEngineSystem_c<FontSystem_c> {
 public:
  static constexpr int kTextBufferSize = 2048;
  static constexpr std::uint32_t kShadowColour = 0x8F1F1F1Fu;
  enum Alignment_e { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

  // Creates and registers the system without a per-frame update.
  static FontSystem_c* Create();

  // Queues the glyph quads of the text up to its first byte below 32; a
  // byte without a glyph is skipped without advancing. With the drop shadow
  // each glyph is queued first 2 pixels right and down in the shadow colour.
  void DrawText(int x, int y, std::uint32_t colour, const Font_c* font, int alignment,
                const char* text);
  // Formats into a 2048-byte buffer (longer texts are cut) and draws.
  void DrawTextFormat(int x, int y, std::uint32_t colour, const Font_c* font, int alignment,
                      const char* format, ...) __attribute__((format(printf, 7, 8)));
  // The sum of the advances of the text's glyphs up to its first byte
  // below 32.
  static int MeasureText(const char* text, const Font_c* font);

  void SetDropShadow(bool dropShadow) { m_dropShadow = dropShadow; }
  bool GetDropShadow() const { return m_dropShadow; }
  void SetShadowColour(std::uint32_t colour) { m_shadowColour = colour; }

 private:
  FontSystem_c() = default;

  std::uint32_t m_shadowColour = kShadowColour;
  bool m_dropShadow = true;
};

}  // namespace qvl
