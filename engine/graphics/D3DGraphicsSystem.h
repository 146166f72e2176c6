// qvl::D3DGraphicsSystem_c: the graphics system the program starts, on the
// device the program chose at start-up. Its immediate operations drive the
// device: the replay of every frame's list ends here.
#pragma once

#include <functional>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"
#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

class D3DResetHandler_c;

class D3DGraphicsSystem_c : public GraphicsSystem_c {
 public:
  // Back buffers the device presents in turn.
  static constexpr int kBackBufferCount = 2;

  // The started system over the device (which it takes), registered for
  // per-frame update and with its one recorder current, or null: without a
  // device (error box 1) or when the device fails the capability check
  // (error box 2 with the check's message; the device is deleted). Either
  // failure deletes the saved window placement. The "Graphics" settings give
  // the back buffers, the depth-stencil surface and, with "FullScreen", a
  // full-screen presentation from the first frame's reset.
  static D3DGraphicsSystem_c* Create(::gfx::Device* device);
  // The device runs vertex and pixel shader 3.0; otherwise false with the
  // message "Version Mismatch: VS 0x%08X PS 0x%08X", or "GetDeviceCaps()
  // failed 0x%08X" when the device cannot say.
  static bool CheckCapabilities(const ::gfx::Device& device, String_c& failure);
  ~D3DGraphicsSystem_c() override;
  // The running system, or null.
  static D3DGraphicsSystem_c* GetD3DGraphicsSystem();

  // The best of the modes, sorted by width, height and refresh rate, for the
  // request (in and out): the request itself when a mode equals it; else the
  // fitting mode (not larger, refresh not above a positive request) with the
  // highest refresh, then width, then height; else the first larger mode,
  // replaced by any later one at least as large in all three. Without modes
  // nothing changes.
  static void FindBestDisplayMode(const Vector_c<DisplayMode_s>& modes, int& width, int& height,
                                  int& refreshRate);
  void FindBestDisplayMode(int& width, int& height, int& refreshRate) const;
  // Takes the device's modes, sorted (a stable sort keeps duplicates), as the
  // display modes; the desktop mode's index is the first one equal to it, or
  // 0, and is returned.
  int EnumerateDisplayModes();
  const Vector_c<DisplayMode_s>& GetSortedDisplayModes() const { return m_displayModes; }

  // Asks for a reset that first tells the handlers of the loss and resets
  // without waiting for the device, unless one is pending already.
  void RequestReset() override;
  // Runs a pending reset: the resources only the resource system still
  // holds are destroyed first (they need no reset), the handlers are told of
  // the loss (once), nothing more while the window is minimised, then the
  // device is reset for the presentation asked for and the handlers told
  // again. A failure keeps the request for the next frame; a failed
  // full-screen reset asks for windowed presentation, and a failed windowed
  // one shows error box 1 with the device's code and tells the engine to
  // quit (HasDeviceFailed).
  bool HandleDeviceReset() override;
  // A window moved to another display resets the device for it.
  void CheckMonitor() override;
  void ToggleFullScreen() override;
  bool IsFullScreen() const override { return m_fullScreen; }
  // The "Graphics" settings "FullScreenWidth", "FullScreenHeight" and
  // "FullScreenRefreshRate" keep the mode. With apply the presentation
  // switches to it, unless it is full screen in that mode already.
  void SetFullScreenMode(int width, int height, int refreshRate, bool apply) override;
  void GetFullScreenMode(int& width, int& height, int& refreshRate) const override;
  bool HasDeviceFailed() const { return m_deviceFailed; }
  void AddResetHandler(D3DResetHandler_c* handler);
  // Nothing when the handler is not in the list; during a notification its
  // entry is emptied and removed by the walk, otherwise the last entry takes
  // its place.
  void RemoveResetHandler(D3DResetHandler_c* handler);

  void SetClearColour(std::uint32_t argb) override;
  void SetClearColour(float r, float g, float b, float a) override;
  void SetClearColour(const Colour_c& colour) override;
  void Clear(std::uint32_t flags) override;
  void BeginScene(bool newFrame) override;
  void EndScene(bool present) override;
  void SetViewport(const Viewport& viewport) override;
  void SetScissor(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) override;
  void BindRenderTarget(std::int32_t slot, RenderTarget_c* target) override;
  void BindDepthStencil(DepthStencilSurface_c* surface) override;
  // Resolves the target into the texture on the device, the part both
  // share from the top left.
  void CopyRenderTargetToTexture(Texture_c* texture, RenderTarget_c* target) override;
  void BindShaderProgram(ShaderProgram_c* program) override;
  void BindVertexDeclaration(VertexDeclaration_c* declaration) override;
  void BindVertexBuffer(std::int32_t stream, VertexBuffer_c* buffer, std::int32_t offset) override;
  void BindIndexBuffer(IndexBuffer_c* buffer) override;
  bool UploadVertexConstants(const ConstantBufferLayout_c& layout, const void* data,
                             std::int32_t size) override;
  bool UploadPixelConstants(const ConstantBufferLayout_c& layout, const void* data,
                            std::int32_t size) override;
  void SetCullMode(std::int32_t mode) override;
  void SetZEnable(bool enable) override;
  void SetZWrites(bool enable) override;
  void SetZCompareMode(std::int32_t mode) override;
  void SetAlphaBlend(bool enable) override;
  void SetAlphaBlendModes(std::int32_t source, std::int32_t destination, std::int32_t sourceAlpha,
                          std::int32_t destinationAlpha) override;
  void SetAlphaBlendOps(std::int32_t colourOp, std::int32_t alphaOp) override;
  void SetBlendFactor(const Colour_c& colour) override;
  void SetFillMode(std::int32_t mode) override;
  void SetColourMask(std::int32_t mask) override;
  void SetStencilMode(std::int32_t mode) override;
  void SetScissorEnable(bool enable) override;
  void BindTexture(std::int32_t slot, Texture_c* texture) override;
  void SetTextureAddressingModes(std::int32_t slot, std::int32_t u, std::int32_t v,
                                 std::int32_t w) override;
  void SetTextureFilteringModes(std::int32_t slot, std::int32_t filter0, std::int32_t filter1,
                                std::int32_t filter2) override;
  void SetTextureLodBias(std::int32_t slot, std::int32_t bias) override;
  void DrawPrimitives(std::int32_t primitiveType, std::int32_t vertexCount) override;
  void DrawIndexedPrimitives(std::int32_t primitiveType, std::int32_t minVertexIndex,
                             std::int32_t vertexCount, std::int32_t startIndex,
                             std::int32_t indexCount) override;
  void PushMarker(const char* text) override;
  void PopMarker() override;

  VertexDeclaration_c* CreateVertexDeclaration(const char* name) override;
  VertexDeclaration_c* FindVertexDeclaration(const char* name) override;
  VertexBuffer_c* CreateVertexBuffer(const char* name) override;
  VertexBuffer_c* FindVertexBuffer(const char* name) override;
  IndexBuffer_c* CreateIndexBuffer(const char* name) override;
  IndexBuffer_c* FindIndexBuffer(const char* name) override;
  bool IsTextureFormatSupported(std::int32_t format, bool asRenderTarget) const override;
  bool IsMultiSampleSupported(std::int32_t format, std::int32_t level) const override;
  bool HasTexture(const char* name) override;
  DepthStencilSurface_c* CreateDepthStencilSurface(const char* name) override;
  DepthStencilSurface_c* FindDepthStencilSurface(const char* name) override;
  RenderTarget_c* CreateRenderTarget(const char* name) override;
  RenderTarget_c* FindRenderTarget(const char* name) override;
  int GetTextureType() const override;
  int GetShaderProgramType() const override;
  int GetVertexShaderType() const override;
  int GetPixelShaderType() const override;
  int GetVertexBufferType() const override;
  int GetIndexBufferType() const override;
  int GetVertexDeclarationType() const override;
  ShaderProgram_c* CreateShaderProgram(const char* name) override;
  VertexShader_c* CreateVertexShader(const char* name) override;
  VertexShader_c* LoadVertexShader(const char* path) override;
  PixelShader_c* CreatePixelShader(const char* name) override;
  PixelShader_c* LoadPixelShader(const char* path) override;
  Texture_c* CreateTexture(const char* name) override;
  Texture_c* LoadTexture(const char* path, bool useDefault) override;

  void UnbindAll() override;
  // Runs the capture once, just before the next frame is presented, with the
  // device whose back buffer then holds that whole frame (after the present
  // the back buffer's contents are undefined). A later request replaces one
  // not yet run.
  using FrameCapture_t = std::function<void(::gfx::Device& device)>;
  void CaptureBeforePresent(FrameCapture_t capture) { m_capture = std::move(capture); }
  int GetBackBufferIndex() const { return m_backBufferIndex; }
  bool IsReleasePending() const { return m_releasePending; }

 protected:
  RenderInterface_c* CreateRenderInterface() override;
  void ResetDeviceState() override;

 private:
  explicit D3DGraphicsSystem_c(::gfx::Device* device);

  // Sets the changed textures and sampler states of the used slots.
  void ApplySamplers();
  // Calls OnLostDevice or OnResetDevice of every registered handler.
  void NotifyResetHandlers(bool lost);
  // Switches the window for the presentation asked for and resets the
  // device; false when the device cannot be reset.
  bool ResetForPresentation();
  void SetTextures(std::uint32_t slots);

  int m_backBufferIndex = 0;
  std::int32_t m_targetWidth = 0;
  std::int32_t m_targetHeight = 0;
  bool m_releasePending = false;
  bool m_forceReset = false;
  Vector_c<D3DResetHandler_c*> m_resetHandlers;
  bool m_notifying = false;
  bool m_fullScreen = false;
  bool m_enteringFullScreen = false;
  bool m_leavingFullScreen = false;
  bool m_deviceFailed = false;
  int m_fullScreenRefresh = 0;
  // The display the window was on at the last check.
  int m_display = 0;
  FrameCapture_t m_capture;
};

}  // namespace qvl
