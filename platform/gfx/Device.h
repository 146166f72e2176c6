// The graphics device the engine draws through: display modes, the back
// buffers, windowed or full-screen mode, resets, the render and sampler
// states, the bindings of shaders, declarations, streams, textures and
// targets, draws and presents.
// The recording null device is one implementation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/DeviceTypes.h"

namespace gfx {

struct DisplayMode_s {
  int width;
  int height;
  int refreshRate;
};

class Device {
 public:
  static constexpr int kTextureStages = 16;
  static constexpr int kStreams = 8;
  static constexpr int kRenderTargets = 4;
  static constexpr int kVertexConstantRegisters = 256;
  static constexpr int kPixelConstantRegisters = 224;

  // The shader models in the capability form: vertex and pixel shader 3.0,
  // the least the engine's shaders need.
  static constexpr std::uint32_t kVertexShader30 = 0xFFFE0300u;
  static constexpr std::uint32_t kPixelShader30 = 0xFFFF0300u;

  virtual ~Device() = default;

  // The vertex and pixel shader models the device runs; false, with the
  // failure's code in vertexVersion, when its capabilities cannot be read.
  virtual bool GetShaderVersions(std::uint32_t& vertexVersion, std::uint32_t& pixelVersion) const = 0;

  virtual const std::vector<DisplayMode_s>& GetDisplayModes() const = 0;
  virtual int GetDefaultDisplayModeIndex() const = 0;

  virtual int GetBackBufferWidth() const = 0;
  virtual int GetBackBufferHeight() const = 0;
  virtual void SetBackBufferSize(int width, int height) = 0;
  virtual bool IsWindowed() const = 0;
  virtual void SetWindowed(bool windowed) = 0;
  // False when the device could not be reset; GetResetResult then gives
  // the device's code for the failure.
  virtual bool Reset() = 0;
  virtual std::uint32_t GetResetResult() const { return 0; }

  // The surface of back buffer index (0 to 2), 0 when there is none.
  virtual Handle GetBackBuffer(int index) const = 0;
  // The shift, in pixels, that puts the centres of screen-space geometry
  // drawn at whole pixels on the pixel centres: -0.5 where pixel centres lie
  // on whole coordinates, as the engine's drawing expects of a device.
  virtual float GetHalfPixelOffset() const { return -0.5f; }

  // Buffers of the given bytes; dynamic ones live in the device's own pool
  // and are lost with the device, static ones survive a reset. 0 on
  // failure.
  virtual Handle CreateVertexBuffer(std::uint32_t bytes, bool dynamic) = 0;
  virtual Handle CreateIndexBuffer(std::uint32_t bytes, bool sixteenBit, bool dynamic) = 0;
  // The bytes [offset, offset + size) of the buffer (size 0: to its end),
  // or null when the range is outside it or the buffer is locked already.
  virtual void* LockBuffer(Handle buffer, std::uint32_t offset, std::uint32_t size,
                           std::uint32_t flags) = 0;
  virtual void UnlockBuffer(Handle buffer) = 0;
  // A declaration of the elements up to the one with stream 0xFF; 0 on
  // failure.
  virtual Handle CreateVertexDeclaration(const VertexElement_s* elements) = 0;
  // A vertex or pixel shader compiled from GLSL source text; 0 when it does
  // not compile.
  virtual Handle CreateVertexShader(const char* source) = 0;
  virtual Handle CreatePixelShader(const char* source) = 0;
  // A texture of the given levels (0: the full chain), 2D or a cube of edge
  // width; 0 when the format, size or usage is refused. A level count beyond
  // the full chain is cut to it. A back end without textures refuses them.
  virtual Handle CreateTexture(int /*width*/, int /*height*/, int /*levels*/, Format /*format*/,
                               bool /*cube*/, std::uint32_t /*usage*/, Pool /*pool*/) {
    return 0;
  }
  virtual int GetTextureLevelCount(Handle /*texture*/) const { return 0; }
  // The size of a level; false when there is no such texture or level.
  virtual bool GetTextureLevelSize(Handle /*texture*/, int /*level*/, int& /*width*/,
                                   int& /*height*/) const {
    return false;
  }
  // The bytes of one level of one face (0 for 2D textures, 0 to 5 for
  // cubes); false when the texture is locked already or has no such level.
  virtual bool LockTexture(Handle /*texture*/, int /*face*/, int /*level*/,
                           std::uint32_t /*flags*/, LockedRect_s& /*locked*/) {
    return false;
  }
  virtual void UnlockTexture(Handle /*texture*/) {}
  // Whether textures of the format can be made with the usage flags.
  virtual bool IsFormatSupported(Format /*format*/, std::uint32_t /*usage*/) const {
    return false;
  }
  // Surfaces to draw into: a colour target or a depth-stencil surface of
  // 1, 2 or 4 samples; 0 when refused.
  virtual Handle CreateRenderTargetSurface(int /*width*/, int /*height*/, Format /*format*/,
                                           int /*samples*/) {
    return 0;
  }
  virtual Handle CreateDepthStencilSurface(int /*width*/, int /*height*/, Format /*format*/,
                                           int /*samples*/) {
    return 0;
  }
  // The depth-stencil surface the device made with its back buffers.
  virtual Handle GetDepthStencilSurface() const { return 0; }
  // The surface of a texture's level, to draw into it; 0 when there is none.
  virtual Handle GetTextureSurface(Handle /*texture*/, int /*level*/) const { return 0; }
  // Copies the rectangle (0, 0, width, height) of a surface into the same
  // rectangle of level 0 of a 2D texture, filtered; false when refused.
  virtual bool StretchRect(Handle /*surface*/, Handle /*texture*/, int /*width*/,
                           int /*height*/) {
    return false;
  }
  // The read-back call: copies a colour target (a back buffer or a target
  // surface) into level 0 of a 2D system-memory texture of the target's size
  // and format, row 0 at the top; a 32-bit colour pixel reads as one
  // 0xAARRGGBB word. False when refused.
  virtual bool GetRenderTargetData(Handle /*surface*/, Handle /*texture*/) { return false; }
  // True when a surface of the format can have exactly that many samples.
  virtual bool IsMultiSampleSupported(Format /*format*/, int /*samples*/) const { return false; }
  // Frees a buffer, declaration, shader or texture; 0 is ignored.
  virtual void ReleaseObject(Handle object) = 0;

  virtual void SetRenderState(RenderState state, std::uint32_t value) = 0;
  virtual void SetSamplerState(int sampler, SamplerState state, std::uint32_t value) = 0;
  virtual void SetTexture(int stage, Handle texture) = 0;
  virtual void SetRenderTarget(int slot, Handle surface) = 0;
  virtual void SetDepthStencilSurface(Handle surface) = 0;
  virtual void SetVertexShader(Handle shader) = 0;
  virtual void SetPixelShader(Handle shader) = 0;
  virtual void SetVertexDeclaration(Handle declaration) = 0;
  virtual void SetStreamSource(int stream, Handle buffer, std::uint32_t offset,
                               std::uint32_t stride) = 0;
  virtual void SetIndices(Handle buffer) = 0;
  // Four-float registers from start; calls beyond the register file are
  // refused.
  virtual void SetVertexShaderConstantF(int startRegister, const float* data,
                                        int registerCount) = 0;
  virtual void SetPixelShaderConstantF(int startRegister, const float* data,
                                       int registerCount) = 0;
  virtual void Clear(std::uint32_t flags, std::uint32_t argb, float depth,
                     std::uint32_t stencil) = 0;
  virtual void SetViewport(int x, int y, int width, int height, float minZ, float maxZ) = 0;
  virtual void SetScissorRect(int left, int top, int right, int bottom) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void DrawPrimitive(Primitive type, int startVertex, int primitiveCount) = 0;
  virtual void DrawIndexedPrimitive(Primitive type, int baseVertex, int minVertexIndex,
                                    int vertexCount, int startIndex, int primitiveCount) = 0;
  virtual PresentResult Present() = 0;
  // Debug markers around a group of calls.
  virtual void BeginEvent(const char* text) = 0;
  virtual void EndEvent() = 0;
};

}  // namespace gfx
