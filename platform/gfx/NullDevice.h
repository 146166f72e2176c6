// The recording null device: a graphics device without a screen. It keeps
// the display modes it offers, the back-buffer size, the reset state and the
// render and sampler states it was given, and appends every call of the
// frame to a log of symbolic records that tests and headless runs read back
// instead of pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"

namespace gfx {

// One call of the device API with its arguments in call order; floats are
// kept as their bit patterns, a marker's text in text.
struct DeviceCall_s {
  enum Kind_e {
    SetRenderState,
    SetSamplerState,
    SetTexture,
    SetRenderTarget,
    SetDepthStencilSurface,
    SetVertexShader,
    SetPixelShader,
    SetVertexDeclaration,
    SetStreamSource,
    SetIndices,
    SetVertexShaderConstantF,
    SetPixelShaderConstantF,
    Clear,
    SetViewport,
    SetScissorRect,
    BeginScene,
    EndScene,
    DrawPrimitive,
    DrawIndexedPrimitive,
    Present,
    BeginEvent,
    EndEvent,
    CreateVertexBuffer,
    CreateIndexBuffer,
    LockBuffer,
    UnlockBuffer,
    CreateVertexDeclaration,
    CreateTexture,
    LockTexture,
    UnlockTexture,
    CreateRenderTargetSurface,
    CreateDepthStencilSurface,
    StretchRect,
    GetRenderTargetData,
    ReleaseObject,
    CreateVertexShader,
    CreatePixelShader,
  };
  Kind_e kind;
  std::uint32_t args[6];
  std::string text;
};

class NullDevice : public Device {
 public:
  static constexpr int kBackBufferCount = 3;
  // Handles 1 to 3 are the back buffers, 4 the device's depth-stencil
  // surface.
  static constexpr Handle kDepthStencilSurface = kBackBufferCount + 1;

  // The device, or null when starting it fails: with fail set the device
  // refuses to start, as a missing display adapter would.
  static NullDevice* Create(bool fail);

  // Shader model 3.0 unless a test set other versions, or that the
  // capabilities cannot be read (the code goes to vertexVersion).
  bool GetShaderVersions(std::uint32_t& vertexVersion, std::uint32_t& pixelVersion) const override;
  void SetShaderVersions(std::uint32_t vertexVersion, std::uint32_t pixelVersion) {
    m_vertexShaderVersion = vertexVersion;
    m_pixelShaderVersion = pixelVersion;
  }
  void SetCapabilitiesFail(std::uint32_t code) { m_capabilitiesFailure = code; }

  const std::vector<DisplayMode_s>& GetDisplayModes() const override { return m_modes; }
  int GetDefaultDisplayModeIndex() const override { return m_defaultMode; }

  int GetBackBufferWidth() const override { return m_width; }
  int GetBackBufferHeight() const override { return m_height; }
  void SetBackBufferSize(int width, int height) override;
  bool IsWindowed() const override { return m_windowed; }
  void SetWindowed(bool windowed) override { m_windowed = windowed; }

  // A reset succeeds (and a lost device is found again) unless resets were
  // set to fail.
  bool Reset() override;
  // The code of a refused reset: the invalid-call code of Direct3D.
  static constexpr std::uint32_t kResetRefused = 0x8876086Cu;
  std::uint32_t GetResetResult() const override { return m_resetFails ? kResetRefused : 0; }
  void SetResetFails(bool fails) { m_resetFails = fails; }
  int GetResetCount() const { return m_resetCount; }
  // The modes the device offers, and which of them is the desktop's.
  void SetDisplayModes(std::vector<DisplayMode_s> modes, int defaultIndex);
  Handle GetBackBuffer(int index) const override;

  Handle CreateVertexBuffer(std::uint32_t bytes, bool dynamic) override;
  Handle CreateIndexBuffer(std::uint32_t bytes, bool sixteenBit, bool dynamic) override;
  void* LockBuffer(Handle buffer, std::uint32_t offset, std::uint32_t size,
                   std::uint32_t flags) override;
  void UnlockBuffer(Handle buffer) override;
  Handle CreateVertexDeclaration(const VertexElement_s* elements) override;
  // A shader keeps its source; any text that is not empty is taken unless
  // a test asked for refusals.
  Handle CreateVertexShader(const char* source) override;
  Handle CreatePixelShader(const char* source) override;
  Handle CreateTexture(int width, int height, int levels, Format format, bool cube,
                       std::uint32_t usage, Pool pool) override;
  int GetTextureLevelCount(Handle texture) const override;
  bool GetTextureLevelSize(Handle texture, int level, int& width, int& height) const override;
  bool LockTexture(Handle texture, int face, int level, std::uint32_t flags,
                   LockedRect_s& locked) override;
  void UnlockTexture(Handle texture) override;
  // Every format but none is supported until a test says otherwise.
  bool IsFormatSupported(Format format, std::uint32_t usage) const override;
  void SetFormatSupported(Format format, bool supported);
  Handle CreateRenderTargetSurface(int width, int height, Format format, int samples) override;
  Handle CreateDepthStencilSurface(int width, int height, Format format, int samples) override;
  Handle GetDepthStencilSurface() const override { return kDepthStencilSurface; }
  // A texture's level 0 is drawn into through the texture's own handle.
  Handle GetTextureSurface(Handle texture, int level) const override;
  bool StretchRect(Handle surface, Handle texture, int width, int height) override;
  bool GetRenderTargetData(Handle surface, Handle texture) override;
  // 2 and 4 samples of every colour and depth format, until a test says
  // otherwise.
  bool IsMultiSampleSupported(Format format, int samples) const override;
  void SetMultiSampleSupported(int samples, bool supported);
  // The next count shaders are refused, as a device refuses a program it
  // cannot build.
  void RefuseNextShaders(int count) { m_refusedShaders = count; }
  // The text the shader was made from, empty when the handle is none.
  std::string GetShaderText(Handle shader) const;
  void ReleaseObject(Handle object) override;
  // The elements of a declaration (without the end marker), empty when the
  // handle is none.
  std::vector<VertexElement_s> GetDeclaration(Handle declaration) const;
  // Device objects alive.
  int GetObjectCount() const { return static_cast<int>(m_objects.size()); }

  void SetRenderState(RenderState state, std::uint32_t value) override;
  void SetSamplerState(int sampler, SamplerState state, std::uint32_t value) override;
  void SetTexture(int stage, Handle texture) override;
  void SetRenderTarget(int slot, Handle surface) override;
  void SetDepthStencilSurface(Handle surface) override;
  void SetVertexShader(Handle shader) override;
  void SetPixelShader(Handle shader) override;
  void SetVertexDeclaration(Handle declaration) override;
  void SetStreamSource(int stream, Handle buffer, std::uint32_t offset,
                       std::uint32_t stride) override;
  void SetIndices(Handle buffer) override;
  void SetVertexShaderConstantF(int startRegister, const float* data, int registerCount) override;
  void SetPixelShaderConstantF(int startRegister, const float* data, int registerCount) override;
  void Clear(std::uint32_t flags, std::uint32_t argb, float depth, std::uint32_t stencil) override;
  void SetViewport(int x, int y, int width, int height, float minZ, float maxZ) override;
  void SetScissorRect(int left, int top, int right, int bottom) override;
  void BeginScene() override;
  void EndScene() override;
  void DrawPrimitive(Primitive type, int startVertex, int primitiveCount) override;
  void DrawIndexedPrimitive(Primitive type, int baseVertex, int minVertexIndex, int vertexCount,
                            int startIndex, int primitiveCount) override;
  // Reports a lost device once after LoseDeviceAtNextPresent, until Reset.
  PresentResult Present() override;
  void BeginEvent(const char* text) override;
  void EndEvent() override;

  // The log is kept only while logging is on (off at creation), so that a
  // long headless run does not grow it.
  void SetLogging(bool on) { m_logging = on; }
  // The calls since the log was last cleared.
  const std::vector<DeviceCall_s>& GetLog() const { return m_log; }
  void ClearLog() { m_log.clear(); }
  // The value the state was last set to (0 before).
  std::uint32_t GetRenderState(RenderState state) const;
  std::uint32_t GetSamplerState(int sampler, SamplerState state) const;
  // The register file of a stage as last written.
  const float* GetVertexConstants() const { return m_vertexConstants; }
  const float* GetPixelConstants() const { return m_pixelConstants; }
  void LoseDeviceAtNextPresent() { m_loseAtPresent = true; }

 private:
  // A buffer keeps its bytes, so that lock, write and read back work. A
  // texture keeps one block of bytes per face and level, face by face.
  struct Object_s {
    std::vector<std::uint8_t> bytes;
    std::uint32_t bufferSize = 0;  // a buffer's size; its bytes come with the first lock
    std::vector<VertexElement_s> elements;
    bool locked = false;
    int width = 0;
    int height = 0;
    int faces = 0;
    int levels = 0;
    Format format = FormatUnknown;
    std::vector<std::vector<std::uint8_t>> levelBytes;
  };
  const Object_s* FindTexture(Handle texture) const;
  // The bytes of level 0 of a texture or surface, made when first asked.
  std::vector<std::uint8_t>* FirstLevel(Handle object);
  Handle AddSurface(int width, int height, Format format);

  NullDevice();
  Handle AddObject(Object_s object);
  // A shader of the source text, logged as the call kind.
  Handle CreateShader(const char* source, DeviceCall_s::Kind_e kind);
  void Log(DeviceCall_s::Kind_e kind, std::initializer_list<std::uint32_t> args,
           const char* text = nullptr);

  std::vector<DisplayMode_s> m_modes;
  std::vector<DeviceCall_s> m_log;
  std::uint32_t m_renderStates[static_cast<int>(RenderState::Count)] = {};
  std::uint32_t m_samplerStates[kTextureStages][static_cast<int>(SamplerState::Count)] = {};
  float m_vertexConstants[kVertexConstantRegisters * 4] = {};
  float m_pixelConstants[kPixelConstantRegisters * 4] = {};
  int m_width = 960;
  int m_height = 544;
  bool m_windowed = true;
  bool m_loseAtPresent = false;
  bool m_lost = false;
  bool m_logging = false;
  bool m_resetFails = false;
  std::uint32_t m_vertexShaderVersion = kVertexShader30;
  std::uint32_t m_pixelShaderVersion = kPixelShader30;
  std::uint32_t m_capabilitiesFailure = 0;
  int m_resetCount = 0;
  int m_defaultMode = 0;
  bool m_unsupported[FormatCount] = {};
  int m_refusedShaders = 0;
  bool m_noMultiSample[5] = {};
  std::map<Handle, Object_s> m_objects;
  Handle m_nextHandle = kDepthStencilSurface + 1;
};

}  // namespace gfx
