// The device classes behind the engine's targets, depth-stencil surfaces
// and programs: each holds the device object (a gfx::Handle) that
// the replay hands to the device. These are the least versions the replay
// needs until the classes that make their device objects exist. The buffers
// and declarations have their own files.
#pragma once

#include <cstdint>

#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderProgram.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

class D3DRenderTarget_c : public RenderTarget_c, public D3DResourceType_s<D3DRenderTarget_c> {
 public:
  D3DRenderTarget_c(gfx::Handle surface, std::int32_t width, std::int32_t height)
      : m_surface(surface) {
    m_width = width;
    m_height = height;
  }
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceSurface() const { return m_surface; }

 private:
  gfx::Handle m_surface;
};

class D3DDepthStencilSurface_c : public DepthStencilSurface_c,
                                 public D3DResourceType_s<D3DDepthStencilSurface_c> {
 public:
  D3DDepthStencilSurface_c(gfx::Handle surface, std::int32_t width, std::int32_t height)
      : m_surface(surface), m_width(width), m_height(height) {}
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceSurface() const { return m_surface; }
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }

 private:
  gfx::Handle m_surface;
  std::int32_t m_width;
  std::int32_t m_height;
};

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
