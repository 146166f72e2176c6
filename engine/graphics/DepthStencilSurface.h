// qvl::DepthStencilSurface_c: a depth-stencil surface the renderer draws
// into: the device's own, a depth texture shaders can sample, or a
// multisampled surface. The device class of the same name with the prefix
// D3D makes the surface; this base makes nothing.
#pragma once

#include <cstdint>

#include "engine/graphics/Surface.h"
#include "engine/graphics/Texture.h"

namespace qvl {

class DepthStencilSurface_c : public Surface_c {
 public:
  DepthStencilSurface_c() : Surface_c(ResourceStatistic_c::kDepthStencilSurface) {}
  ~DepthStencilSurface_c() override;
  void Unload() override;
  // width, height and format all nonzero: a surface of its own; otherwise
  // the device's.
  virtual bool Create(std::int32_t width, std::int32_t height, std::int32_t format,
                      std::int32_t multisampleLevel);
  Texture_c* GetTexture() const { return m_texture; }

 protected:
  void ReleaseTexture();

  Texture_c* m_texture = nullptr;
};

}  // namespace qvl
