// qvl::FontSystem_c and qvl::Font_c: text drawing. Texts go straight to the
// device's command list; a font only knows its line height.
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Font_c {
 public:
  explicit Font_c(int lineHeight) : m_lineHeight(lineHeight) {}
  int GetLineHeight() const { return m_lineHeight; }

 private:
  int m_lineHeight;
};

class FontSystem_c : public TEngineSystem_c<FontSystem_c> {
 public:
  static constexpr int kTextBufferSize = 2048;

  // Creates and registers the system.
  static FontSystem_c* Create();
  // The font of the file; the caller deletes it.
  static Font_c* LoadFont(const char* path);

  // Formats into a 2048-byte buffer (longer texts are cut) and draws the
  // text; alignment 0 is left, 2 right. Nothing when there is no graphics
  // system or no font.
  void DrawTextFormat(int x, int y, std::uint32_t colour, const Font_c* font, int alignment,
                      const char* format, ...) __attribute__((format(printf, 7, 8)));

 private:
  FontSystem_c() = default;
};

}  // namespace qvl
