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

  float m_r = 0;
  float m_g = 0;
  float m_b = 0;
  float m_a = 0;
};

}  // namespace qvl
