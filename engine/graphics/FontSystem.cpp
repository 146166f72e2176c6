#include "engine/graphics/FontSystem.h"

#include <cstdarg>
#include <cstdio>

#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

namespace {

// The line height of the fixed-pitch font the engine's own overlays use.
constexpr int kDefaultLineHeight = 14;

}  // namespace

FontSystem_c* FontSystem_c::Create() {
  FontSystem_c* system = new FontSystem_c();
  system->Register(false);
  return system;
}

Font_c* FontSystem_c::LoadFont(const char* /*path*/) {
  return new Font_c(kDefaultLineHeight);
}

void FontSystem_c::DrawTextFormat(int x, int y, std::uint32_t colour, const Font_c* font,
                                  int alignment, const char* format, ...) {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (!graphics || !font) return;
  char buffer[kTextBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  graphics->GetDevice()->DrawText(x, y, alignment, colour, buffer);
}

}  // namespace qvl
