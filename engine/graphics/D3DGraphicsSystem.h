// qvl::D3DGraphicsSystem_c: the graphics system the program starts, on the
// device the program chose at start-up.
#pragma once

#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

class D3DGraphicsSystem_c : public GraphicsSystem_c {
 public:
  // The started system over the device (which it takes), registered for
  // per-frame update, or null when no device could be made.
  static D3DGraphicsSystem_c* Create(::gfx::Device* device);

 private:
  explicit D3DGraphicsSystem_c(::gfx::Device* device) : GraphicsSystem_c(device) {}
};

}  // namespace qvl
