#include "engine/graphics/Lights.h"

#include <cmath>

#include "engine/graphics/PointLightingComponentPool.h"

namespace qvl {

namespace {

// Point lights made so far by the program; numbers the next one.
std::uint64_t g_pointLightSerial = 0;

}  // namespace

void DirectionalLight_c::SetDirection(const Vector3_s& direction) {
  const float length = std::sqrt(dot(direction, direction));
  m_direction = length > 0.0f
                    ? Vector3_s{direction.x / length, direction.y / length, direction.z / length}
                    : direction;
}

PointLight_c::PointLight_c() : m_serial(g_pointLightSerial++) {}

int PointLight_c::GetTypeId() const {
  return PointLightingComponentPool_c::Instance().GetTypeId();
}

}  // namespace qvl
