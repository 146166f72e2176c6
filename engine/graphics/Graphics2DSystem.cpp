#include "engine/graphics/Graphics2DSystem.h"

#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

Graphics2DSystem_c* Graphics2DSystem_c::Create() {
  Graphics2DSystem_c* system = new Graphics2DSystem_c();
  system->Register(false);
  return system;
}

void Graphics2DSystem_c::DrawQuad(int x, int y, int width, int height, float /*u0*/, float /*v0*/,
                                  float /*u1*/, float /*v1*/, std::uint32_t colour,
                                  int /*material*/) {
  if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance())
    graphics->GetDevice()->DrawQuad(x, y, width, height, colour);
}

}  // namespace qvl
