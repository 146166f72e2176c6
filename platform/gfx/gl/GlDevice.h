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
  // Textures keep the bytes of every level on the CPU, so that a lock
  // behaves as on any device. Only system-memory textures of the 32-bit
  // colour formats are made yet.
  Handle CreateTexture(int width, int height, int levels, Format format, bool cube,
                       std::uint32_t usage, Pool pool) override;
  int GetTextureLevelCount(Handle texture) const override;
  bool GetTextureLevelSize(Handle texture, int level, int& width, int& height) const override;
  bool LockTexture(Handle texture, int face, int level, std::uint32_t flags,
                   LockedRect_s& locked) override;
  void UnlockTexture(Handle texture) override;
  bool IsFormatSupported(Format format, std::uint32_t usage) const override;
  // Reads the back buffer into a system-memory texture of its size.
  bool GetRenderTargetData(Handle surface, Handle texture) override;
  void ReleaseObject(Handle object) override;

  void SetRenderState(RenderState state, std::uint32_t value) override;
  // Kept for the texture stages, which have no textures on this device yet.
  void SetSamplerState(int sampler, SamplerState state, std::uint32_t value) override;
  void SetTexture(int stage, Handle texture) override;
  // Only the back buffer can be a target on this device yet.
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

  // A quad fills its rectangle of the back buffer with the colour; text is
  // not drawn by this device's stand-in calls.
  void BeginFrame() override {}
  void DrawQuad(int x, int y, int width, int height, std::uint32_t colour) override;
  void DrawText(int, int, int, std::uint32_t, const std::string&) override {}

 private:
  enum class Kind_e { VertexBuffer, IndexBuffer, Declaration, VertexShader, PixelShader,
                      Texture };
  struct Object_s {
    Kind_e kind = Kind_e::VertexBuffer;
    GLuint name = 0;  // buffer, vertex array or program
    std::vector<std::uint8_t> bytes;
    std::vector<VertexElement_s> elements;
    bool sixteenBit = false;
    bool locked = false;
    std::uint32_t lockOffset = 0;
    std::uint32_t lockSize = 0;
    // A texture: its size, format and pool, and the bytes of each level,
    // face by face.
    int width = 0;
    int height = 0;
    int faces = 0;
    int levels = 0;
    Format format = FormatUnknown;
    Pool pool = Pool::Managed;
    std::vector<std::vector<std::uint8_t>> levelBytes;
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
  // Handle 1 is the back buffer.
  Handle m_nextHandle = 2;
};

}  // namespace gfx
