// qvl::ResourceInterface_c: the factory through which the program obtains
// its GPU resources. Create operations construct an empty resource of the
// device class and register it under the name (null: an automatic name);
// find operations look a name up; both return one reference for the caller.
// On top of them the factory shares vertex declarations by element list and
// owns the renderer's default resources and its four global constant-buffer
// layouts. The device's graphics system implements the create and find
// operations.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

class DepthStencilSurface_c;
class IndexBuffer_c;
class Material_c;
class RenderTarget_c;
class PixelShader_c;
class ShaderProgram_c;
class Texture_c;
class VertexBuffer_c;
class VertexShader_c;

class ResourceInterface_c {
 public:
  static constexpr int kSequentialIndexCount = 65535;

  static constexpr int kStatTypes = 9;

  // Creates the statistics variables under "Graphics/Stats" when a
  // configuration system exists.
  ResourceInterface_c();
  ResourceInterface_c(const ResourceInterface_c&) = delete;
  ResourceInterface_c& operator=(const ResourceInterface_c&) = delete;
  virtual ~ResourceInterface_c();

  static constexpr int kMaxBackBuffers = 3;

  virtual bool HasTexture(const char* name) = 0;
  virtual DepthStencilSurface_c* CreateDepthStencilSurface(const char* name) = 0;
  virtual DepthStencilSurface_c* FindDepthStencilSurface(const char* name) = 0;
  virtual RenderTarget_c* CreateRenderTarget(const char* name) = 0;
  virtual RenderTarget_c* FindRenderTarget(const char* name) = 0;
  // The resource-type index of the device's texture and program classes.
  virtual int GetTextureType() const = 0;
  virtual int GetShaderProgramType() const = 0;
  virtual int GetVertexShaderType() const = 0;
  virtual int GetPixelShaderType() const = 0;
  virtual int GetVertexBufferType() const = 0;
  virtual int GetIndexBufferType() const = 0;
  virtual int GetVertexDeclarationType() const = 0;
  virtual ShaderProgram_c* CreateShaderProgram(const char* name) = 0;
  virtual VertexShader_c* CreateVertexShader(const char* name) = 0;
  // Loaded once however many callers ask at the same time; the default
  // vertex shader (one more reference) when it cannot be loaded.
  virtual VertexShader_c* LoadVertexShader(const char* path) = 0;
  virtual PixelShader_c* CreatePixelShader(const char* name) = 0;
  virtual PixelShader_c* LoadPixelShader(const char* path) = 0;
  virtual Texture_c* CreateTexture(const char* name) = 0;
  // Loaded once like the shaders; when it cannot be loaded, the default
  // texture (one more reference) with useDefault, else null.
  virtual Texture_c* LoadTexture(const char* path, bool useDefault) = 0;
  // Also kept in the shared declarations, with one more reference.
  virtual VertexDeclaration_c* CreateVertexDeclaration(const char* name) = 0;
  virtual VertexDeclaration_c* FindVertexDeclaration(const char* name) = 0;
  virtual VertexBuffer_c* CreateVertexBuffer(const char* name) = 0;
  virtual VertexBuffer_c* FindVertexBuffer(const char* name) = 0;
  virtual IndexBuffer_c* CreateIndexBuffer(const char* name) = 0;
  virtual IndexBuffer_c* FindIndexBuffer(const char* name) = 0;
  // Whether textures of the engine format can be made, as render targets
  // when asked.
  virtual bool IsTextureFormatSupported(std::int32_t format, bool asRenderTarget) const = 0;
  // Whether surfaces of the engine format can be multisampled: level 1 asks
  // for 2 samples, any other level for 4.
  virtual bool IsMultiSampleSupported(std::int32_t format, std::int32_t level) const = 0;
  // Unbinds everything from the device, releases what the factory holds,
  // drops the graphics resource types from the resource system's tables and
  // publishes the statistics.
  virtual void ReleaseResources();
  // Unbinds every shader, declaration, index buffer, stream and texture
  // from the device, so that no binding outlives what it names.
  virtual void UnbindAll() {}

  // The first shared declaration with the same elements in the same order
  // (usage, stream, type and count), else a new committed one; one
  // reference for the caller, null when the elements are refused.
  VertexDeclaration_c* GetVertexDeclaration(std::int32_t count,
                                            const VertexElementRecord_s* records);
  VertexDeclaration_c* GetMatchingVertexDeclaration(std::int32_t count,
                                                    const VertexElement_s* elements);
  // The program of the two shaders, shared by the lower-case pair of paths
  // and told the global layouts; one reference for the caller, null when a
  // shader is missing even after the defaults.
  ShaderProgram_c* GetShaderProgram(const char* vertexPath, const char* pixelPath);
  // The default resources with one more reference (null when missing).
  VertexShader_c* GetDefaultVertexShader() const;
  PixelShader_c* GetDefaultPixelShader() const;
  Texture_c* GetDefaultTexture() const;
  // Creates "Shaders/vs_Default.hlsl", "Shaders/ps_Default.hlsl", and the
  // textures "_Default" and "_White" from "Textures/Default.dds" and
  // "Textures/White.dds".
  void CreateDefaultVertexShader();
  void CreateDefaultPixelShader();
  void CreateDefaultTextures();
  // Creates and commits the named vertex formats ("+Position2" ...).
  void CreateStandardVertexDeclarations();
  // The default resources: "+DepthStencil" when asked for, the back-buffer
  // targets "+Backbuffer0" ..., the named vertex formats, the default
  // shaders and textures, the global layouts, the clear resources and the
  // shared index buffer of 0, 1, 2 .. 65534.
  void CreateDefaultResources();
  // The full-screen quad the clears draw: the program of
  // "Shaders/vs_Clear.hlsl" and "Shaders/ps_Clear.hlsl", the "+Position2"
  // vertices (-1, 1), (1, 1), (1, -1), (-1, -1) in "+ClearVB" and the
  // sixteen-bit indices 0, 1, 2, 3 in "+ClearIB".
  void CreateClearResources();

  // The statistics of live resources and their bytes per type (the types
  // of ResourceStatistic_c).
  void CountResource(std::int32_t type);
  void UncountResource(std::int32_t type);
  void AddResourceBytes(std::int32_t type, std::int64_t bytes);
  void RemoveResourceBytes(std::int32_t type, std::int64_t bytes);
  std::int32_t GetResourceCount(std::int32_t type) const;
  std::int64_t GetResourceBytes(std::int32_t type) const;
  // Copies the statistics into their variables, with the totals in
  // "ResourceCount" and "ResourceSize".
  void PublishStats();

  // The back-buffer targets CreateDefaultResources makes, 1 to 3.
  void SetBackBufferCount(std::int32_t count);
  std::int32_t GetBackBufferCount() const { return m_backBufferCount; }
  void SetCreateDepthStencil(bool create) { m_createDepthStencil = create; }
  RenderTarget_c* GetBackBuffer(std::int32_t index) const {
    return index >= 0 && index < kMaxBackBuffers ? m_backBuffers[index] : nullptr;
  }
  DepthStencilSurface_c* GetDepthStencilSurface() const { return m_depthStencilSurface; }
  const ConstantBufferLayout_c& GetVertexLayout0() const { return m_vertexLayout0; }
  const ConstantBufferLayout_c& GetVertexLayout2() const { return m_vertexLayout2; }
  const ConstantBufferLayout_c& GetBoneLayout3() const { return m_boneLayout3; }
  const ConstantBufferLayout_c& GetPixelLayout2() const { return m_pixelLayout2; }
  VertexDeclaration_c* GetPosition2Declaration() const { return m_position2Declaration; }
  VertexDeclaration_c* GetPosition2TexCoordDeclaration() const {
    return m_position2TexCoordDeclaration;
  }
  IndexBuffer_c* GetSequentialIndices() const { return m_sequentialIndices; }
  ShaderProgram_c* GetClearProgram() const { return m_clearProgram; }
  VertexBuffer_c* GetClearVertexBuffer() const { return m_clearVertexBuffer; }
  IndexBuffer_c* GetClearIndexBuffer() const { return m_clearIndexBuffer; }
  const Vector_c<VertexDeclaration_c*>& GetDeclarations() const { return m_declarations; }
  // The shadow-casting materials of the graphics system's own material
  // file; null when the file lacks them. The graphics system holds their
  // references.
  Material_c* GetShadowMaterial() const { return m_shadowMaterial; }
  Material_c* GetShadowCopyMaterial() const { return m_shadowCopyMaterial; }
  Material_c* GetSkinnedShadowMaterial() const { return m_skinnedShadowMaterial; }

 protected:
  void InitGlobalLayouts();

  struct Stat_s {
    std::int32_t count = 0;
    std::int64_t bytes = 0;
  };
  Stat_s m_stats[kStatTypes];
  std::int32_t m_backBufferCount = 2;
  bool m_createDepthStencil = true;
  RenderTarget_c* m_backBuffers[kMaxBackBuffers] = {};
  std::int32_t m_lastBackBuffer = -1;
  DepthStencilSurface_c* m_depthStencilSurface = nullptr;
  Vector_c<VertexDeclaration_c*> m_declarations;
  VertexDeclaration_c* m_position2Declaration = nullptr;
  VertexDeclaration_c* m_position2TexCoordDeclaration = nullptr;
  IndexBuffer_c* m_sequentialIndices = nullptr;
  ShaderProgram_c* m_clearProgram = nullptr;
  VertexBuffer_c* m_clearVertexBuffer = nullptr;
  IndexBuffer_c* m_clearIndexBuffer = nullptr;
  VertexShader_c* m_defaultVertexShader = nullptr;
  PixelShader_c* m_defaultPixelShader = nullptr;
  Texture_c* m_defaultTexture = nullptr;
  Texture_c* m_whiteTexture = nullptr;
  ConstantBufferLayout_c m_vertexLayout0;
  ConstantBufferLayout_c m_vertexLayout2;
  ConstantBufferLayout_c m_boneLayout3;
  ConstantBufferLayout_c m_pixelLayout2;
  Material_c* m_shadowMaterial = nullptr;
  Material_c* m_shadowCopyMaterial = nullptr;
  Material_c* m_skinnedShadowMaterial = nullptr;
};

// The pick ray through the point (x, y) of a viewport of the given size,
// measured from its right and bottom edges, for a camera's world matrix and
// its projection: the camera's position and the unit direction. False when
// the size or the projection's scale is degenerate.
bool ScreenPointToRay(float width, float height, const Matrix44_s& camera,
                      const Matrix44_s& projection, Vector3_s& origin, Vector3_s& direction,
                      float x, float y);

}  // namespace qvl
