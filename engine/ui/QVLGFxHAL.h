// qvl::QVLGFx_HAL_c: the kit's renderer on the engine's graphics. The kit's
// 2D renderer hands it meshes with their matrices, fills, blend modes and
// masks; it transforms every vertex on the CPU into a `UIVertex`, gathers
// the draws into batches that each carry a copy of the material they need,
// copies each movie's vertices and indices into the dynamic buffers of the
// command list being recorded, and remembers which batches each movie made.
// When the UI layers are drawn, DrawRecordedBatches replays a movie's
// batches on the render interface. Per frame: ResetBatches, then for each
// movie BeginMovieRender, the kit's drawing and EndMovieRender, then
// DrawRecordedBatches per movie in layer order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/QVLGFxMeshCache.h"
#include "engine/ui/QVLGFxRenderSync.h"
#include "engine/ui/QVLGFxShaderSet.h"
#include "engine/ui/QVLGFxTexture.h"
#include "platform/uikit/Renderer.h"

namespace qvl {

class IndexBuffer_c;
class Material_c;
class ShaderProgram_c;
class Texture_c;
class VertexBuffer_c;
struct MovieRenderRecord;

struct UIBatch {
  std::int32_t maskState = -1;  // -1: free
  std::int32_t fillType = 0;
  Material_c* material = nullptr;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  uikit::ColourTransform cxform;
};

class QVLGFx_HAL_c : public uikit::Renderer {
 public:
  struct Params_s {
    std::uint32_t vertices = 0x20000;  // per vertex buffer
    std::uint32_t indices = 0x20000;   // per index buffer
    std::uint32_t batches = 512;
    std::uint32_t stagingVertices = 0x20000;
    std::uint32_t stagingIndices = 0x20000;
  };
  // Every vertex index of a frame is 16-bit.
  static constexpr std::uint32_t kFrameVertexLimit = 0x10000;

  // Null without the graphics system's resource interface or a material
  // maker; the texture manager is the UI system's.
  static std::unique_ptr<QVLGFx_HAL_c> Create(std::shared_ptr<QVLGFx_Texture_Manager_c> textures,
                                              const Params_s& params);
  static std::unique_ptr<QVLGFx_HAL_c> Create(std::shared_ptr<QVLGFx_Texture_Manager_c> textures);
  ~QVLGFx_HAL_c() override;

  // The kit's renderer interface.
  void BeginFrame() override;
  void EndFrame() override;
  void BeginDisplay(const uikit::Viewport& viewport) override;
  void EndDisplay() override;
  void UpdateViewMatrix(const uikit::Rect& viewRect, uikit::Point offset, bool flipY) override;
  void ApplyBlendMode(uikit::BlendMode mode, bool sourcePremultiplied) override;
  void DrawMeshes(const uikit::Fill& fill, const uikit::MeshInstance* meshes,
                  unsigned count) override;
  void FillSolidRectangle(const uikit::Rect& rect, std::uint32_t colour) override;
  void PushMaskBeginSubmit(const uikit::Primitive& mask) override;
  void EndMaskSubmit() override;
  void PopMask() override;
  uikit::TextureManager* GetTextureManager() override { return m_textures.get(); }
  uikit::MeshCache* GetMeshCache() override { return &m_meshCache; }

  // The UI system's frame.
  void ResetBatches();
  void BeginMovieRender(MovieRenderRecord& record);
  void EndMovieRender();
  void DrawRecordedBatches(const MovieRenderRecord& record);

  const UIBatch& GetBatch(std::uint32_t index) const { return m_batches[index]; }
  std::uint32_t GetBatchCount() const { return static_cast<std::uint32_t>(m_batches.size()); }
  std::uint32_t GetUploadedVertices() const { return m_uploadedVertices; }
  std::uint32_t GetUploadedIndices() const { return m_uploadedIndices; }
  // Draws refused since the start (no batch, no room); each is logged.
  std::uint32_t GetDroppedDraws() const { return m_droppedDraws; }
  Material_c* GetCurrentMaterial() const { return m_currentMaterial; }
  const QVLGFxShaderSet_c& GetShaders() const { return m_shaders; }
  QVLGFx_Simple_Mesh_Cache_c& GetSimpleMeshCache() { return m_meshCache; }
  VertexBuffer_c* GetFrameVertexBuffer() const { return m_vertexBuffer; }
  IndexBuffer_c* GetFrameIndexBuffer() const { return m_indexBuffer; }
  const UIVertex* GetStagedVertices() const { return m_stagingVertices.data(); }

 private:
  QVLGFx_HAL_c(std::shared_ptr<QVLGFx_Texture_Manager_c> textures, const Params_s& params);
  bool Init();
  void SelectBuffers();
  void UploadStaging();
  // Reserves room for a draw; false (the draw is dropped) when there is none.
  bool AllocBatch(std::int32_t fillType, std::uint32_t vertexCount, std::uint32_t indexCount,
                  UIVertex*& vertices, std::uint16_t*& indices, std::uint16_t& base);
  void Drop(const char* why);
  bool WorldSpace() const;
  int Row(std::uint8_t fillFlags, bool cxform) const;
  void SetFillTextures(const uikit::Fill& fill);
  // Changes of the current material, each noted when it changes anything.
  void SetTexture(int slot, Texture_c* texture);
  void SetProgram(ShaderProgram_c* program);
  void SetZEnable(bool on);
  // Clip space after the viewport mapping.
  void MapToViewport(float& x, float& y) const;

  Params_s m_params;
  QVLGFx_RenderSync_c m_renderSync;
  QVLGFx_Simple_Mesh_Cache_c m_meshCache{m_renderSync};
  QVLGFxShaderSet_c m_shaders;
  std::shared_ptr<QVLGFx_Texture_Manager_c> m_textures;
  bool m_inDisplay = false;
  float m_offsetX = 0, m_offsetY = 0, m_scaleX = 1, m_scaleY = 1;
  float m_view[2][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
  Material_c* m_currentMaterial = nullptr;
  // Set when the current material may differ from the current batch's.
  bool m_materialChanged = true;
  Material_c* m_defaultMaterial = nullptr;
  MovieRenderRecord* m_movie = nullptr;
  std::vector<VertexBuffer_c*> m_vertexBuffers;
  std::vector<IndexBuffer_c*> m_indexBuffers;
  VertexBuffer_c* m_vertexBuffer = nullptr;
  IndexBuffer_c* m_indexBuffer = nullptr;
  Texture_c* m_defaultTexture = nullptr;
  std::vector<UIVertex> m_stagingVertices;
  std::vector<std::uint16_t> m_stagingIndices;
  std::uint32_t m_uploadedVertices = 0, m_stagedVertices = 0;
  std::uint32_t m_uploadedIndices = 0, m_stagedIndices = 0;
  std::vector<UIBatch> m_batches;
  std::uint32_t m_currentBatch = 0;
  std::int64_t m_lastRecorded = -1;
  std::int32_t m_maskState = 0;
  std::vector<const uikit::Primitive*> m_masks;
  uikit::ColourTransform m_cxform;
  uikit::VertexFormat m_converterFormat = uikit::VertexFormat::kXYfColourUV;
  UIVertexConverter_t m_converter = nullptr;
  std::uint32_t m_droppedDraws = 0;
  bool m_loggedFormat[8] = {};
};

}  // namespace qvl
