#include "engine/graphics/Lights.h"

#include "engine/graphics/PointLightingComponentPool.h"

namespace qvl {

namespace {

// Point lights made so far by the program; numbers the next one.
std::uint64_t g_pointLightSerial = 0;

}  // namespace

PointLight_c::PointLight_c() : m_serial(g_pointLightSerial++) {}

int PointLight_c::GetTypeId() const {
  return PointLightingComponentPool_c::Instance().GetTypeId();
}

}  // namespace qvl
