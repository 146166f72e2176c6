// qvl::D3DGraphicsSystem_c: the graphics system the program starts. It runs
// on the recording null device; the command-line value "GfxDevice=fail"
// makes the device refuse to start, as a machine without a usable adapter
// would.
#pragma once

#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

class D3DGraphicsSystem_c : public GraphicsSystem_c {
 public:
  // The started system, registered for per-frame update, or null when no
  // device could be made.
  static D3DGraphicsSystem_c* Create();

 private:
  explicit D3DGraphicsSystem_c(::gfx::NullDevice* device) : GraphicsSystem_c(device) {}
};

}  // namespace qvl
