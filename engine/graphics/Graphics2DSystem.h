// qvl::Graphics2DSystem_c: flat 2D drawing. Quads go straight to the
// device's command list.
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Graphics2DSystem_c : public TEngineSystem_c<Graphics2DSystem_c> {
 public:
  // Creates and registers the system.
  static Graphics2DSystem_c* Create();

  // One quad in pixels with a texture rectangle, a packed colour and a
  // material handle; nothing when there is no graphics system.
  void DrawQuad(int x, int y, int width, int height, float u0, float v0, float u1, float v1,
                std::uint32_t colour, int material);

 private:
  Graphics2DSystem_c() = default;
};

}  // namespace qvl
