// qvl::RenderTarget_c: a surface the renderer draws into, a back buffer or
// the target of a texture. The device class of the same name with the
// prefix D3D holds the surface.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"

namespace qvl {

class RenderTarget_c : public Resource_c {
 public:
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }

 protected:
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
};

}  // namespace qvl
