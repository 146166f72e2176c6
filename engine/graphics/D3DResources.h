// qvl::D3DShaderProgram_c: a shader program on the device, with the device
// shaders the replay binds. The device targets, surfaces, textures, shaders,
// buffers and declarations have their own files.
#pragma once

#include <cstdint>

#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/D3DRenderTargets.h"
#include "engine/graphics/ShaderProgram.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

class D3DShaderProgram_c : public ShaderProgram_c, public D3DResourceType_s<D3DShaderProgram_c> {
 public:
  D3DShaderProgram_c() = default;
  // A program over device shaders made elsewhere.
  D3DShaderProgram_c(gfx::Handle vertexShader, gfx::Handle pixelShader)
      : m_vertexShader(vertexShader), m_pixelShader(pixelShader) {}
  int GetTypeIndex() const override { return s_typeIndex; }
  // Also takes the device shaders of shaders made on the device.
  bool Link(VertexShader_c* vertexShader, PixelShader_c* pixelShader) override;
  ShaderParameter_c* CloneParameter(const ShaderParameter_c& parameter) override {
    return new ShaderParameter_c(parameter);
  }
  gfx::Handle GetDeviceVertexShader() const { return m_vertexShader; }
  gfx::Handle GetDevicePixelShader() const { return m_pixelShader; }

 private:
  gfx::Handle m_vertexShader = 0;
  gfx::Handle m_pixelShader = 0;
};

}  // namespace qvl
