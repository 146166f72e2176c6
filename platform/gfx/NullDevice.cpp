#include "platform/gfx/NullDevice.h"

namespace gfx {

NullDevice::NullDevice()
    : m_modes{{640, 360, 60}, {960, 544, 60}, {1280, 720, 60}, {1920, 1080, 60}} {}

NullDevice* NullDevice::Create(bool fail) {
  if (fail) return nullptr;
  return new NullDevice();
}

void NullDevice::SetBackBufferSize(int width, int height) {
  m_width = width;
  m_height = height;
}

void NullDevice::DrawQuad(int x, int y, int width, int height, std::uint32_t colour) {
  m_commands.push_back({Command_s::Quad, x, y, width, height, colour, {}});
}

void NullDevice::DrawText(int x, int y, int alignment, std::uint32_t colour,
                          const std::string& text) {
  m_commands.push_back({Command_s::Text, x, y, alignment, 0, colour, text});
}

}  // namespace gfx
