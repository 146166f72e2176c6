// The graphics device on OpenGL 4.5 core, in the context of an SDL window.
// It draws into a back buffer of its own (colour and depth-stencil) whose
// row 0 is the top row and whose clip depth runs from 0 to 1; Present copies
// it to the window upside down, as GL's window rows run from the bottom, and
// swaps. Shaders are separate GLSL programs combined in one pipeline; their
// constants are the two register files, bound as uniform blocks 0 (vertex,
// 256 vec4) and 1 (pixel, 224 vec4), of which the changed registers are
// uploaded before each draw. Buffers keep their bytes on the CPU, so that a
// lock behaves as on any device; an unlock uploads the locked range. All
// calls belong on the thread that made the device.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"

namespace os {
class SdlWindow;
}

namespace gfx {

class GlDevice : public Device {
 public:
  // The device over the window (which must have been opened for OpenGL), or
  // null when no OpenGL 4.5 core context can be made; the reason is then in
  // error. Presents wait for swapInterval vertical blanks (0: none); a
  // display that refuses the interval keeps its own.
  static GlDevice* Create(os::SdlWindow* window, int swapInterval, std::string& error);
  ~GlDevice() override;

  // A 4.5 core context runs everything shader model 3.0 asks for.
  bool GetShaderVersions(std::uint32_t& vertexVersion, std::uint32_t& pixelVersion) const override {
    vertexVersion = kVertexShader30;
    pixelVersion = kPixelShader30;
    return true;
  }
  const std::vector<DisplayMode_s>& GetDisplayModes() const override { return m_modes; }
  int GetDefaultDisplayModeIndex() const override { return m_defaultMode; }

  int GetBackBufferWidth() const override { return m_width; }
  int GetBackBufferHeight() const override { return m_height; }
  // Takes effect at the next Reset.
  void SetBackBufferSize(int width, int height) override;
  bool IsWindowed() const override { return m_windowed; }
  void SetWindowed(bool windowed) override { m_windowed = windowed; }
  // Makes the back buffer again at the size asked for; OpenGL never loses
  // its device, so this fails only when the buffer cannot be made.
  bool Reset() override;
  // All back buffers are the one the device draws into.
  Handle GetBackBuffer(int index) const override;
  // OpenGL's pixel centres lie at half pixels already.
  float GetHalfPixelOffset() const override { return 0.0f; }

  Handle CreateVertexBuffer(std::uint32_t bytes, bool dynamic) override;
  Handle CreateIndexBuffer(std::uint32_t bytes, bool sixteenBit, bool dynamic) override;
  void* LockBuffer(Handle buffer, std::uint32_t offset, std::uint32_t size,
                   std::uint32_t flags) override;
  void UnlockBuffer(Handle buffer) override;
  Handle CreateVertexDeclaration(const VertexElement_s* elements) override;
  // A source that does not compile gives 0; the compiler's log goes to the
  // debug log.
  Handle CreateVertexShader(const char* source) override;
  Handle CreatePixelShader(const char* source) override;
  // Textures in the managed and default pools are GL textures; those that
  // are not targets also keep the bytes of every level on the CPU, so that a
  // lock behaves as on any device, and an unlock uploads the level. System-
  // memory textures are only those bytes. The block-compressed formats need
  // the S3TC extension.
  Handle CreateTexture(int width, int height, int levels, Format format, bool cube,
                       std::uint32_t usage, Pool pool) override;
  int GetTextureLevelCount(Handle texture) const override;
  bool GetTextureLevelSize(Handle texture, int level, int& width, int& height) const override;
  bool LockTexture(Handle texture, int face, int level, std::uint32_t flags,
                   LockedRect_s& locked) override;
  void UnlockTexture(Handle texture) override;
  bool IsFormatSupported(Format format, std::uint32_t usage) const override;
  // Colour targets and depth-stencil surfaces of 1, 2 or 4 samples are
  // render buffers; level 0 of a target texture is drawn into through the
  // texture's own handle.
  Handle CreateRenderTargetSurface(int width, int height, Format format, int samples) override;
  Handle CreateDepthStencilSurface(int width, int height, Format format, int samples) override;
  Handle GetDepthStencilSurface() const override;
  Handle GetTextureSurface(Handle texture, int level) const override;
  bool StretchRect(Handle surface, Handle texture, int width, int height) override;
  // Reads the back buffer or a single-sampled colour target into a 32-bit
  // system-memory texture of its size.
  bool GetRenderTargetData(Handle surface, Handle texture) override;
  bool IsMultiSampleSupported(Format format, int samples) const override;
  void ReleaseObject(Handle object) override;

  void SetRenderState(RenderState state, std::uint32_t value) override;
  // Stage n samples through GL texture unit n with a sampler object of its
  // states.
  void SetSamplerState(int sampler, SamplerState state, std::uint32_t value) override;
  void SetTexture(int stage, Handle texture) override;
  // With the back buffer (or nothing) in slot 0 the device draws into the
  // back buffer; otherwise into the targets of the four slots with the
  // depth-stencil surface set.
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
  // Clears the viewport (inside the scissor rectangle when that test is on),
  // whatever the colour and depth write masks are.
  void Clear(std::uint32_t flags, std::uint32_t argb, float depth, std::uint32_t stencil) override;
  void SetViewport(int x, int y, int width, int height, float minZ, float maxZ) override;
  void SetScissorRect(int left, int top, int right, int bottom) override;
  void BeginScene() override {}
  void EndScene() override {}
  void DrawPrimitive(Primitive type, int startVertex, int primitiveCount) override;
  void DrawIndexedPrimitive(Primitive type, int baseVertex, int minVertexIndex, int vertexCount,
                            int startIndex, int primitiveCount) override;
  PresentResult Present() override;
  // Debug groups of the GL context.
  void BeginEvent(const char* text) override;
  void EndEvent() override;

 private:
  // The back buffer and its depth-stencil surface.
  static constexpr Handle kBackBuffer = 1;
  static constexpr Handle kBackBufferDepthStencil = 2;

  enum class Kind_e { VertexBuffer, IndexBuffer, Declaration, VertexShader, PixelShader,
                      Texture, Surface };
  struct Object_s {
    Kind_e kind = Kind_e::VertexBuffer;
    GLuint name = 0;  // buffer, vertex array or program
    std::vector<std::uint8_t> bytes;
    std::vector<VertexElement_s> elements;
    bool sixteenBit = false;
    bool locked = false;
    std::uint32_t lockOffset = 0;
    std::uint32_t lockSize = 0;
    // A texture or surface: its size, format, pool, usage and samples, and
    // the bytes of each level, face by face, with the locked one.
    int width = 0;
    int height = 0;
    int faces = 0;
    int levels = 0;
    Format format = FormatUnknown;
    Pool pool = Pool::Managed;
    std::uint32_t usage = 0;
    int samples = 1;
    std::vector<std::vector<std::uint8_t>> levelBytes;
    int lockedLevel = 0;
    bool lockReadOnly = false;
  };
  struct Stream_s {
    Handle buffer = 0;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
  };
  // The changed registers of a register file.
  struct ConstantFile_s {
    std::vector<float> values;
    GLuint buffer = 0;
    int dirtyBegin = 0;
    int dirtyEnd = 0;
  };

  GlDevice(os::SdlWindow* window, void* context);
  bool MakeBackBuffer();
  void DeleteBackBuffer();
  Handle AddObject(Object_s object);
  Object_s* FindObject(Handle handle, Kind_e kind);
  const Object_s* FindObject(Handle handle, Kind_e kind) const;
  // A surface or texture of the usage that has GL storage, or null.
  const Object_s* FindSurface(Handle surface, std::uint32_t usage) const;
  Handle CreateSurface(int width, int height, Format format, int samples, std::uint32_t usage);
  void UploadTextureLevel(const Object_s& texture, int face, int level);
  // Attaches a surface or texture (null: nothing) to a frame buffer.
  void Attach(GLuint frameBuffer, GLenum attachment, const Object_s* surface);
  // Binds the frame buffer of the current targets for drawing.
  void BindDrawTarget();
  // Binds a colour surface for reading; its record, or null when it is
  // none.
  const Object_s* BindReadSurface(Handle surface);
  void ApplyTextures();
  // Unbinds a released texture or surface from the stages and targets.
  void ForgetBindings(Handle handle);
  Handle CreateShader(GLenum stage, Kind_e kind, const char* source);
  void WriteConstants(ConstantFile_s& file, int startRegister, const float* data, int count);
  void UploadConstants(ConstantFile_s& file);
  // Brings the GL state up to the device's render states, shaders and
  // streams before a draw; false when nothing can be drawn.
  bool PrepareDraw();
  void ApplyRenderStates();
  void ApplyStencil();
  void ApplyBlend();

  os::SdlWindow* m_window;
  void* m_context;
  std::vector<DisplayMode_s> m_modes;
  int m_defaultMode = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_windowed = true;
  GLuint m_frameBuffer = 0;
  GLuint m_colour = 0;
  GLuint m_depthStencil = 0;
  GLuint m_pipeline = 0;
  GLuint m_emptyVertexArray = 0;
  std::uint32_t m_states[static_cast<int>(RenderState::Count)] = {};
  std::uint32_t m_samplerStates[kTextureStages][static_cast<int>(SamplerState::Count)] = {};
  GLuint m_samplers[kTextureStages] = {};
  bool m_samplerDirty[kTextureStages] = {true, true, true, true, true, true, true, true,
                                         true, true, true, true, true, true, true, true};
  Handle m_textures[kTextureStages] = {};
  bool m_texturesDirty = true;
  Handle m_targets[kRenderTargets] = {kBackBuffer};
  Handle m_depthSurface = kBackBufferDepthStencil;
  bool m_targetsDirty = true;
  GLuint m_targetFrameBuffer = 0;
  GLuint m_readFrameBuffer = 0;
  GLuint m_copyFrameBuffer = 0;
  // The back buffer as a surface record, for copies from it.
  Object_s m_backBufferSurface;
  bool m_hasS3tc = false;
  bool m_statesDirty = true;
  Handle m_vertexShader = 0;
  Handle m_pixelShader = 0;
  Handle m_declaration = 0;
  Handle m_indices = 0;
  Stream_s m_streams[kStreams];
  ConstantFile_s m_vertexConstants;
  ConstantFile_s m_pixelConstants;
  int m_viewport[4] = {};
  int m_scissor[4] = {};
  std::map<Handle, Object_s> m_objects;
  Handle m_nextHandle = kBackBufferDepthStencil + 1;
};

}  // namespace gfx
