// qvl::RenderInterface_c: the one drawing interface of the engine.
//
// This class is the recorder: every call becomes words appended to its
// command list, after calls that would not change the cached state are
// dropped (the filtered setters). The cache resets at the start of every
// frame, so the first setting of each state in a frame is always recorded.
// The graphics system embeds a second instance as its immediate
// implementation, whose operations the device's graphics system overrides to
// drive the device; the recorded lists are replayed onto it once per frame.
//
// Rectangles are {left, right, top, bottom} in pixels of the current target.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Colour.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/string/String.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandList.h"
#include "engine/graphics/RenderOpcodes.h"

namespace qvl {

class ConstantBufferLayout_c;
class DrawItem_c;
class Material_c;
class PointLight_c;
class TransformComponent_c;
class DepthStencilSurface_c;
class IndexBuffer_c;
class RenderTarget_c;
class ShaderConstants_c;
class ShaderProgram_c;
class Texture_c;
class VertexBuffer_c;
class VertexDeclaration_c;

struct Viewport {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

class RenderInterface_c {
 public:
  static constexpr int kRenderTargetSlots = 4;
  static constexpr int kTextureSlots = 16;
  static constexpr int kVertexStreams = 8;
  // Constant-buffer entries: entry i holds buffer i - 1 (-1 to 16).
  static constexpr int kConstantEntries = 18;

  struct TextureSlot_s {
    Texture_c* texture = nullptr;
    std::int32_t addressU = 0;
    std::int32_t addressV = 0;
    std::int32_t addressW = 0;
    std::int32_t filter0 = 0;  // magnification
    std::int32_t filter1 = 0;  // minification
    std::int32_t filter2 = 0;  // mip
    std::int32_t lodBias = 0;
  };
  struct VertexStream_s {
    VertexBuffer_c* buffer = nullptr;
    std::int32_t offset = 0;
  };
  struct ConstantEntry_s {
    void* data = nullptr;
    std::int32_t size = 0;
    const ConstantBufferLayout_c* layout = nullptr;
  };

  RenderInterface_c();
  RenderInterface_c(const RenderInterface_c&) = delete;
  RenderInterface_c& operator=(const RenderInterface_c&) = delete;

  virtual void SetClearColour(std::uint32_t argb);
  virtual void SetClearColour(float r, float g, float b, float a);
  virtual void SetClearColour(const Colour_c& colour);
  virtual void SetClearDepth(float depth);
  virtual void SetClearStencil(std::uint32_t stencil);
  // Bit 0 colour, bit 1 depth, bit 2 stencil.
  virtual void Clear(std::uint32_t flags);
  // A new frame resets the state cache and advances the animation frame.
  virtual void BeginScene(bool newFrame);
  virtual void EndScene(bool present);
  virtual void SetViewport(const Viewport& viewport);
  virtual void SetScissor(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom);
  virtual void BindRenderTarget(std::int32_t slot, RenderTarget_c* target);
  virtual void BindDepthStencil(DepthStencilSurface_c* surface);
  virtual void BindShaderProgram(ShaderProgram_c* program);
  virtual void BindVertexDeclaration(VertexDeclaration_c* declaration);
  virtual void BindVertexBuffer(std::int32_t stream, VertexBuffer_c* buffer, std::int32_t offset);
  virtual void BindIndexBuffer(IndexBuffer_c* buffer);
  // Reserves the layout's block (size 0: the layout's size) and copies the
  // source into it.
  virtual bool UploadVertexConstants(const ConstantBufferLayout_c& layout, const void* source,
                                     std::int32_t size);
  virtual bool UploadPixelConstants(const ConstantBufferLayout_c& layout, const void* source,
                                    std::int32_t size);
  // Records the layout's block (size 0: the layout's size) and returns the
  // area the caller fills before the frame is replayed. When the list is
  // full the area is scratch memory of the asked size that nothing reads.
  virtual void* BindVertexConstants(const ConstantBufferLayout_c& layout, std::int32_t size);
  virtual void* BindPixelConstants(const ConstantBufferLayout_c& layout, std::int32_t size);
  virtual void SetCullMode(std::int32_t mode);
  virtual void SetZEnable(bool enable);
  virtual void SetZWrites(bool enable);
  virtual void SetZCompareMode(std::int32_t mode);
  virtual void SetAlphaBlend(bool enable);
  virtual void SetAlphaBlendModes(std::int32_t source, std::int32_t destination,
                                  std::int32_t sourceAlpha, std::int32_t destinationAlpha);
  virtual void SetAlphaBlendOps(std::int32_t colourOp, std::int32_t alphaOp);
  virtual void SetBlendFactor(const Colour_c& colour);
  virtual void SetFillMode(std::int32_t mode);
  virtual void SetColourMask(std::int32_t mask);
  // 0 off, 2 shadow-volume counting, 4 shadow apply.
  virtual void SetStencilMode(std::int32_t mode);
  virtual void SetScissorEnable(bool enable);
  virtual void BindTexture(std::int32_t slot, Texture_c* texture);
  virtual void SetTextureAddressingModes(std::int32_t slot, std::int32_t u, std::int32_t v,
                                         std::int32_t w);
  virtual void SetTextureFilteringModes(std::int32_t slot, std::int32_t filter0,
                                        std::int32_t filter1, std::int32_t filter2);
  virtual void SetTextureLodBias(std::int32_t slot, std::int32_t bias);
  // Records one item: its world matrix and lights into the object constants,
  // its material (with the pass of its light count, or the pass override),
  // its buffers and the indexed draw. An item whose material has no program
  // for that pass is skipped and counted.
  virtual void Draw(DrawItem_c& item);
  // Writes the vertices (in the bound declaration's stream-0 size) into the
  // frame's dynamic vertex buffer and binds them to stream 0. False, binding
  // nothing, when no declaration is bound or they do not fit.
  virtual bool SetUserVertices(std::int32_t vertexCount, const void* data);
  // The same with 16-bit indices into the frame's dynamic index buffer; the
  // caller draws from start index GetUserIndexStart() taken before the call.
  virtual void SetUserVerticesIndexed(std::int32_t vertexCount, std::int32_t indexCount,
                                      const void* vertices, const std::uint16_t* indices);
  virtual void DrawPrimitives(std::int32_t primitiveType, std::int32_t vertexCount);
  virtual void DrawIndexedPrimitives(std::int32_t primitiveType, std::int32_t minVertexIndex,
                                     std::int32_t vertexCount, std::int32_t startIndex,
                                     std::int32_t indexCount);
  // A quad in clip space (-1 to 1, y up) with its texture rectangle, shifted
  // by the half-pixel offset.
  virtual void DrawScreenQuad(float x0, float y0, float x1, float y1, float tu0, float tv0,
                              float tu1, float tv1);
  virtual void DrawFullScreenQuad(float tu0, float tv0, float tu1, float tv1);
  virtual void CopyRenderTargetToTexture(Texture_c* texture, RenderTarget_c* target);
  virtual void CopyTexture(Texture_c* destination, Texture_c* source);
  virtual void SetAnimationFrame(float frame);
  virtual void PushMarker(const char* text);
  virtual void PopMarker();
  // Empties the command list and releases every resource the frame named.
  virtual void ResetCommands();
  virtual ~RenderInterface_c();

  void SetViewport(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                   float minZ, float maxZ);
  // Makes the command list and the frame's two dynamic buffers (1 MiB of
  // vertices, 65535 16-bit indices) and resets the state cache. True.
  bool InitRecording();
  // SetUserVertices, then a draw of the vertices.
  void DrawUserPrimitives(std::int32_t primitiveType, std::int32_t vertexCount, const void* data);
  // The first index the next SetUserVerticesIndexed writes.
  std::int32_t GetUserIndexStart() const { return m_userIndexBytes / 2; }
  void ResetStateCache();
  // The data and layout of buffer index's entry.
  ConstantEntry_s GetVertexConstants(std::int32_t bufferIndex) const;
  ConstantEntry_s GetPixelConstants(std::int32_t bufferIndex) const;
  // The area of the bound program's layout for the buffer (-1: its loose
  // constants), or null (with the entry emptied) when it has none.
  void* BindProgramVertexConstants(std::int32_t bufferIndex, std::int32_t size);
  void* BindProgramPixelConstants(std::int32_t bufferIndex, std::int32_t size);
  // Forgets the last transform, material and constants, so that the next
  // draw binds its own.
  void ClearDrawCaches();
  // A pass every item is drawn with (no lights gathered then); -1 for none.
  void SetMaterialPassOverride(std::int32_t pass) { m_materialPassOverride = pass; }
  std::int32_t GetLightCount() const { return m_lightCount; }
  std::int32_t GetSkippedDraws() const { return m_skippedDraws; }
  // Writes the view constants of the camera (view-projection, the view's
  // rotation and the camera position) into the factory's view layout, then
  // the lighting manager's constants.
  void UploadViewConstants();
  // Writes a bone palette of 4x4 row matrices (16 floats apart; the fourth
  // column is not read) into the factory's bone layout, three transposed rows
  // per bone. At most 64 bones fit; the rest are left out.
  virtual void SetBoneMatrices(std::int32_t count, const float* matrices);
  // The three columns of each of the four rows of an affine matrix.
  void SetWorldMatrix(const float (*affine)[3]);
  void SetViewMatrix(const float (*affine)[3]);

  RenderCommandList_c* GetCommandList() const { return m_commandList; }
  std::int32_t GetFrameNumber() const { return m_frameNumber; }
  // Between BeginScene and EndScene; within a frame not yet presented.
  bool IsInScene() const { return m_inScene; }
  bool IsInFrame() const { return m_inFrame; }
  void SetFrameNumber(std::int32_t frame) { m_frameNumber = frame; }
  float GetHalfPixelOffset() const { return m_halfPixelOffset; }
  float GetAnimationFrame() const { return m_animationFrame; }
  void SetAnimationFrameStep(float step) { m_animationFrameStep = step; }
  const Viewport& GetViewport() const { return m_viewport; }
  RenderTarget_c* GetRenderTarget(std::int32_t slot) const { return m_renderTargets[slot]; }
  DepthStencilSurface_c* GetDepthStencil() const { return m_depthStencil; }
  ShaderProgram_c* GetShaderProgram() const { return m_shaderProgram; }
  std::int32_t GetCullMode() const { return m_cullMode; }
  std::int32_t GetStencilMode() const { return m_stencilMode; }
  const TextureSlot_s& GetTextureSlot(std::int32_t slot) const { return m_textureSlots[slot]; }
  const Matrix44_s& GetViewMatrix() const { return m_viewMatrix; }
  const Matrix44_s& GetProjectionMatrix() const { return m_projectionMatrix; }
  void SetProjectionMatrix(const Matrix44_s& projection) { m_projectionMatrix = projection; }
  const float* GetBoneMatrices() const { return m_boneMatrices; }
  std::int32_t GetBoneCount() const { return m_boneCount; }
  const String_c& GetMarkerText() const { return m_markerText; }

 protected:
  // Reserves a constant block of one stage and records it in the table.
  void* BindConstants(std::int32_t opcode, ConstantEntry_s* table,
                      const ConstantBufferLayout_c& layout, std::int32_t size);
  // Records a command of the opcode with its operands, as its shape in the
  // command table says (a command that does not fit is dropped).
  void Record(std::int32_t opcode, std::initializer_list<RenderOperand_s> operands);
  void* ScratchArea(std::int32_t bytes);
  // Writes bytes into the dynamic vertex buffer at the frame's offset; the
  // offset written at, or -1 when they do not fit.
  std::int32_t WriteUserVertices(const void* data, std::int32_t bytes);
  // The first two point lights of the lighting manager that touch the
  // item's box (moved by its transform), when the item is point-lit.
  void GatherDrawItemLights(const DrawItem_c& item);
  // Writes the gathered lights (zeros for none) into the object and pixel
  // light constants.
  void WriteDrawItemLightConstants(float* objectArea);

  Viewport m_viewport;
  bool m_scissorEnable = false;
  std::int32_t m_scissor[4] = {0, 0, 0, 0};
  std::int32_t m_frameNumber = 1;
  RenderTarget_c* m_renderTargets[kRenderTargetSlots] = {};
  DepthStencilSurface_c* m_depthStencil = nullptr;
  ShaderProgram_c* m_shaderProgram = nullptr;
  VertexDeclaration_c* m_vertexDeclaration = nullptr;
  IndexBuffer_c* m_indexBuffer = nullptr;
  TextureSlot_s m_textureSlots[kTextureSlots];
  VertexStream_s m_vertexStreams[kVertexStreams];
  ConstantEntry_s m_vertexConstants[kConstantEntries];
  ConstantEntry_s m_pixelConstants[kConstantEntries];
  std::uint32_t m_vertexConstantsChanged = 0;
  std::uint32_t m_pixelConstantsChanged = 0;
  std::int32_t m_cullMode = 0;
  std::int32_t m_zCompareMode = 0;
  std::int32_t m_blendModes[4] = {0, 0, 0, 0};
  std::int32_t m_blendOps[2] = {0, 0};
  Colour_c m_blendFactor{1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t m_fillMode = 0;
  bool m_zEnable = false;
  bool m_zWrites = false;
  bool m_alphaBlend = false;
  std::int32_t m_colourMask = 0;
  std::int32_t m_stencilMode = 0;
  Matrix44_s m_worldMatrix;
  Matrix44_s m_viewMatrix;
  Matrix44_s m_projectionMatrix;
  TransformComponent_c* m_lastTransform = nullptr;
  Material_c* m_lastMaterial = nullptr;
  std::int32_t m_lastMaterialPass = 0;
  const ShaderConstants_c* m_lastShaderConstants = nullptr;
  std::int32_t m_materialPassOverride = -1;
  // The point lights gathered for the current item.
  std::vector<const PointLight_c*> m_lights;
  std::int32_t m_lightCount = 0;
  std::int32_t m_skippedDraws = 0;
  float* m_boneMatrices = nullptr;
  std::int32_t m_boneCount = 0;
  std::uint32_t m_texturesUsed = 0;
  std::uint32_t m_texturesChanged = 0;
  std::uint32_t m_filtersChanged = 0;
  std::uint32_t m_addressingChanged = 0;
  VertexBuffer_c* m_userVertexBuffer = nullptr;
  IndexBuffer_c* m_userIndexBuffer = nullptr;
  std::int32_t m_userVertexBytes = 0;
  std::int32_t m_userIndexBytes = 0;
  float m_clearColour[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float m_clearDepth = 1.0f;
  std::uint32_t m_clearStencil = 0;
  bool m_inFrame = false;
  bool m_inScene = false;
  float m_halfPixelOffset = 0.0f;
  RenderCommandList_c* m_commandList = nullptr;
  String_c m_markerText;
  float m_animationFrame = 0.0f;
  float m_animationFrameStep = 1.0f;

 private:
  // Scratch memory handed out for constant blocks that did not fit.
  void* m_scratch = nullptr;
  std::int32_t m_scratchBytes = 0;
};

}  // namespace qvl
