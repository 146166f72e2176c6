/*
 * Links through the base class first, then copies the device handles from shaders that are device
 * shaders; a null shader or one of another type leaves its handle unchanged.
 */
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/D3DShaders.h"

namespace qvl {

bool D3DShaderProgram_c::Link(VertexShader_c* vertexShader, PixelShader_c* pixelShader) {
  if (!ShaderProgram_c::Link(vertexShader, pixelShader)) return false;
  if (const auto* vs = dynamic_cast<const D3DVertexShader_c*>(vertexShader)) {
    m_vertexShader = vs->GetDeviceShader();
  }
  if (const auto* ps = dynamic_cast<const D3DPixelShader_c*>(pixelShader)) {
    m_pixelShader = ps->GetDeviceShader();
  }
  return true;
}

}  // namespace qvl
