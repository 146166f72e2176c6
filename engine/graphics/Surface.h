// qvl::Surface_c: the base of textures, render targets and depth-stencil
// surfaces: their size, format, creation flags and estimated bytes.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/graphics/ResourceStatistic.h"

namespace qvl {

class Surface_c : public Resource_c {
 public:
  explicit Surface_c(ResourceStatistic_c::Type_e type) : m_statistic(type) {}
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }
  std::int32_t GetFormat() const { return m_format; }
  std::int32_t GetFlags() const { return m_flags; }
  // The estimated bytes the device object takes.
  std::int32_t GetSize() const { return m_size; }

 protected:
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::int32_t m_format = 0;
  std::int32_t m_flags = 0;
  std::int32_t m_size = 0;
  ResourceStatistic_c m_statistic;
};

}  // namespace qvl
