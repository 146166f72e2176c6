#include "engine/core/math/Colour.h"

namespace qvl {
namespace {

std::uint32_t Channel(float value) {
  float scaled = value * 255.0f;
  // Converting a value outside the range of int is undefined; such values
  // (and not-a-number) give 0.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled)) & 0xFFu;
}

}  // namespace

std::uint32_t Colour_c::ToARGB() const {
  return (Channel(m_a) << 24) | (Channel(m_r) << 16) | (Channel(m_g) << 8) | Channel(m_b);
}

}  // namespace qvl
