// The device classes behind the engine's graphics resources: each holds the
// device object (a gfx::Handle) that the replay hands to the device. These
// are the least versions the replay needs; the resource factory creates them
// on the device and registers their type indices.
#pragma once

#include <cstdint>

#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

// The resource-type index of a device class, set when the types are
// registered (-1 before).
template <typename T>
struct D3DResourceType_s {
  static inline int s_typeIndex = -1;
};

class D3DTexture_c : public Texture_c, public D3DResourceType_s<D3DTexture_c> {
 public:
  explicit D3DTexture_c(gfx::Handle texture) : m_texture(texture) {}
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceTexture() const { return m_texture; }

 private:
  gfx::Handle m_texture;
};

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

class D3DVertexBuffer_c : public VertexBuffer_c, public D3DResourceType_s<D3DVertexBuffer_c> {
 public:
  explicit D3DVertexBuffer_c(gfx::Handle buffer) : m_buffer(buffer) {}
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceBuffer() const { return m_buffer; }

 private:
  gfx::Handle m_buffer;
};

class D3DIndexBuffer_c : public IndexBuffer_c, public D3DResourceType_s<D3DIndexBuffer_c> {
 public:
  explicit D3DIndexBuffer_c(gfx::Handle buffer) : m_buffer(buffer) {}
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceBuffer() const { return m_buffer; }

 private:
  gfx::Handle m_buffer;
};

class D3DVertexDeclaration_c : public VertexDeclaration_c,
                               public D3DResourceType_s<D3DVertexDeclaration_c> {
 public:
  static constexpr int kStreams = 8;
  D3DVertexDeclaration_c(gfx::Handle declaration, const std::int32_t (&vertexSizes)[kStreams])
      : m_declaration(declaration) {
    for (int i = 0; i < kStreams; ++i) m_vertexSizes[i] = vertexSizes[i];
  }
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceDeclaration() const { return m_declaration; }
  // The bytes of one vertex in the stream (0 for a stream it does not use).
  std::int32_t GetVertexSize(int stream) const {
    return stream >= 0 && stream < kStreams ? m_vertexSizes[stream] : 0;
  }

 private:
  gfx::Handle m_declaration;
  std::int32_t m_vertexSizes[kStreams];
};

class D3DShaderProgram_c : public ShaderProgram_c, public D3DResourceType_s<D3DShaderProgram_c> {
 public:
  D3DShaderProgram_c(gfx::Handle vertexShader, gfx::Handle pixelShader)
      : m_vertexShader(vertexShader), m_pixelShader(pixelShader) {}
  int GetTypeIndex() const override { return s_typeIndex; }
  gfx::Handle GetDeviceVertexShader() const { return m_vertexShader; }
  gfx::Handle GetDevicePixelShader() const { return m_pixelShader; }

 private:
  gfx::Handle m_vertexShader;
  gfx::Handle m_pixelShader;
};

}  // namespace qvl
