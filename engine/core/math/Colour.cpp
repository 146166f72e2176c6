/*
 * Converts a float colour to and from packed 32-bit words. The packers send each channel through
 * Channel to get a byte and differ only in the byte order they hand to Pack. packVertexColour
 * chooses among them by one process-wide atomic setting, read anew on each call, so words packed
 * before a change keep their old order.
 */
#include "engine/core/math/Colour.h"

#include <atomic>

namespace qvl {
namespace {

std::atomic<int> vertexColourOrder{1};

std::uint32_t Channel(float value) {
  float scaled = value * 255.0f;
  // Converting a value outside the range of int is undefined; such values
  // (and not-a-number) give 0.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  // Values wrap instead of saturating: 1.0 gives 255, 0.5 gives 127, but 2.0 gives 510, whose low
  // byte is 254. The signed step keeps negative values defined, since converting them straight to
  // unsigned would not be.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled)) & 0xFFu;
}

std::uint32_t Pack(std::uint32_t high, std::uint32_t second, std::uint32_t third,
                   std::uint32_t low) {
  return (high << 24) | (second << 16) | (third << 8) | low;
}

}  // namespace

std::uint32_t Colour_c::ToARGB() const {
  return Pack(Channel(m_a), Channel(m_r), Channel(m_g), Channel(m_b));
}

std::uint32_t Colour_c::ToRGBA() const {
  return Pack(Channel(m_r), Channel(m_g), Channel(m_b), Channel(m_a));
}

std::uint32_t Colour_c::ToBGRA() const {
  return Pack(Channel(m_b), Channel(m_g), Channel(m_r), Channel(m_a));
}

std::uint32_t Colour_c::ToABGR() const {
  return Pack(Channel(m_a), Channel(m_b), Channel(m_g), Channel(m_r));
}

void Colour_c::FromARGB(std::uint32_t argb) {
  m_a = static_cast<float>((argb >> 24) & 0xFFu) / 255.0f;
  m_r = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
  m_g = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
  m_b = static_cast<float>(argb & 0xFFu) / 255.0f;
}

int getVertexColourOrder() {
  // Relaxed order is enough for the number itself; it publishes no other data between threads.
  return vertexColourOrder.load(std::memory_order_relaxed);
}

void setVertexColourOrder(int order) {
  vertexColourOrder.store(order, std::memory_order_relaxed);
}

std::uint32_t packVertexColour(const Colour_c& colour) {
  switch (getVertexColourOrder()) {
    case 0:
      return colour.ToRGBA();
    case 2:
      return colour.ToBGRA();
    case 3:
      return colour.ToABGR();
    default:
      return colour.ToARGB();
  }
}

}  // namespace qvl
