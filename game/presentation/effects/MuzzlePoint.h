// MuzzlePoint_c: where a shooter's weapon muzzle was when an effect of its
// shot first asked, from the shooter's unit model; the first answer is kept
// so that the flash and the tracer stay where the shot left the gun.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

class MuzzlePoint_c {
 public:
  explicit MuzzlePoint_c(std::int32_t shooterId) : m_shooterId(shooterId) {}
  // The kept point, or the model's muzzle now; false (nothing kept) when the
  // shooter or its model is missing.
  bool Find(qvl::Vector3_s& out);
  std::int32_t GetShooterId() const { return m_shooterId; }

 private:
  std::int32_t m_shooterId;
  bool m_cached = false;
  qvl::Vector3_s m_point{0.0f, 0.0f, 0.0f};
};
