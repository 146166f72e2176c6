#include "engine/graphics/D3DGraphicsSystem.h"

namespace qvl {

D3DGraphicsSystem_c* D3DGraphicsSystem_c::Create(::gfx::Device* device) {
  if (!device) return nullptr;
  D3DGraphicsSystem_c* system = new D3DGraphicsSystem_c(device);
  system->Register(true);
  return system;
}

}  // namespace qvl
