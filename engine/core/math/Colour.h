#pragma once

#include <cstdint>

namespace qvl {

// A colour of four channels in [0, 1].
class Colour_c {
 public:
  Colour_c() = default;
  Colour_c(float r, float g, float b, float a) : m_r(r), m_g(g), m_b(b), m_a(a) {}

  // Each channel times 255, truncated toward zero and cut to its low 8 bits,
  // packed as (a << 24) | (r << 16) | (g << 8) | b.
  std::uint32_t ToARGB() const;
  // The same channels packed as 0xRRGGBBAA, 0xBBGGRRAA and 0xAABBGGRR.
  std::uint32_t ToRGBA() const;
  std::uint32_t ToBGRA() const;
  std::uint32_t ToABGR() const;
  // Sets the channels from 0xAARRGGBB, each byte divided by 255.
  void FromARGB(std::uint32_t argb);

  float m_r = 0;
  float m_g = 0;
  float m_b = 0;
  float m_a = 0;
};

// The process-wide order in which vertex and device colours are packed:
// 0 RGBA, 2 BGRA, 3 ABGR, any other value ARGB. The graphics device sets 1.
int getVertexColourOrder();
void setVertexColourOrder(int order);
// The colour packed in the vertex-colour order.
std::uint32_t packVertexColour(const Colour_c& colour);

}  // namespace qvl
