// qvl::RenderView_c: the abstract base of a render view, the object that
// records one frame of the world. It owns the frame's targets, the glow
// chain and composite resources and the lighting settings, and offers the
// passes a derived view assembles its frame from. Forward mode draws into
// "Main" with point lights and the sun's shadow map; deferred mode draws
// surfaces into "Albedos" and "Normals", lights them into "Lighting" and
// composites the result into "Main". A pass whose targets are missing draws
// nothing.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GaussianBlur.h"
#include "engine/graphics/RenderTargetRegion.h"
#include "engine/graphics/RenderTargetSet.h"

namespace qvl {

class ConfigVar_c;
class DepthStencilSurface_c;
class Material_c;
class RenderTarget_c;
class ShaderProgram_c;
class Texture_c;
class VertexDeclaration_c;
class ViewComponent_c;

class RenderView_c {
 public:
  static constexpr std::uint32_t kScenePassMask = 0x01000001u;
  static constexpr std::int32_t kDeferredPass = 6;

  RenderView_c();
  RenderView_c(const RenderView_c&) = delete;
  RenderView_c& operator=(const RenderView_c&) = delete;
  // Releases the regions, the glow set and what the view still holds; the
  // scene no longer draws a view it had as its active one.
  virtual ~RenderView_c();

  // Makes the settings and the grading defaults; with loadResources also
  // LoadResources.
  virtual void Init(bool loadResources);
  // The deferred programs, in deferred mode.
  virtual void LoadResources();
  // Releases the post resources, "Main", the depth-stencil surface and the
  // deferred programs, then deletes the scene's objects.
  virtual void UnloadResources();
  // Records one frame.
  virtual void RenderFrame() = 0;
  // Culls the scene for the camera and draws the opaque list (and in
  // forward mode the transparent list).
  virtual void DrawScene(ViewComponent_c* view);
  virtual void DrawAfterTransparent() {}
  // The debug menu on top of the frame.
  virtual void DrawDebugOverlay();

  // The targets of the mode at the current size; false when one of them
  // could not be made.
  bool CreateTargets();
  void Resize(std::uint32_t width, std::uint32_t height);
  void CreatePostResources();
  void BuildScreenQuads();
  // Gives the sun its shadow map as the view asked for it.
  void AttachSunShadow();
  void RenderShadows(ViewComponent_c* view);
  void ScenePass(ViewComponent_c* view);
  void LightingPass(ViewComponent_c* view);
  void DownsamplePass();
  void BlurGlow();
  void ApplyLightingConfig();
  void StoreLightingConfig();

  void SetClearColour(float r, float g, float b, float a);
  void SetGlowIntensity(float value);
  void SetGlowBlurRadius(float value);
  void SetDefaultSpecularGlow(float value);
  void SetColourGrading(float hue, float saturation, float contrast, const Vector3_s& tint,
                        float tintMix, float brightness);
  // The colour matrix for a row vector (r, g, b, 1): tint, contrast about
  // 0.5 and brightness, a hue turn about the grey axis, then saturation.
  static Matrix44_s BuildColourTransform(float hue, float saturation, float contrast,
                                         const Vector3_s& tint, float tintMix, float brightness);

  bool IsDeferred() const { return m_deferred; }
  RenderTarget_c* GetMainTarget() const { return m_mainTarget; }
  RenderTarget_c* GetLightingTarget() const { return m_lightingTarget; }
  RenderTarget_c* GetAlbedoTarget() const { return m_albedoTarget; }
  RenderTarget_c* GetNormalTarget() const { return m_normalTarget; }
  DepthStencilSurface_c* GetDepthStencil() const { return m_depthStencil; }
  const RenderTargetRegion_s& GetGlowRegion(std::int32_t index) const {
    return m_glowRegions[index];
  }
  Material_c* GetCompositeMaterial() const { return m_compositeMaterial; }
  Material_c* GetDownsampleMaterial() const { return m_downsampleMaterial; }
  VertexDeclaration_c* GetCompositeDeclaration() const { return m_compositeDeclaration; }
  float GetGlowIntensity() const;
  float GetGlowBlurRadius() const;

 protected:
  struct QuadVertex_s {
    float x, y, u, v;
  };
  struct CompositeVertex_s {
    float x, y, u0, v0, u1, v1;
    std::uint32_t colour;
  };

  // Hands the camera's view and projection to the render interface and
  // uploads the view constants.
  void SetCamera(ViewComponent_c* view);
  void ReleaseTargets();
  // Skins the CPU-skinned meshes with their skeletons' matrices, then draws
  // every stencil shadow volume.
  void SkinAndDrawStencilShadows();

  RenderTargetSet_c m_glowTargets;
  GaussianBlur_c m_glowBlur;
  RenderTargetRegion_s m_glowRegions[3];
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  std::uint32_t m_quarterWidth = 0;
  std::uint32_t m_quarterHeight = 0;
  std::int32_t m_shadowMapWidth = 0;
  std::int32_t m_shadowMapHeight = 0;
  std::int32_t m_shadowMapMode = 0;
  bool m_deferred = false;
  RenderTarget_c* m_mainTarget = nullptr;
  RenderTarget_c* m_albedoTarget = nullptr;
  Texture_c* m_albedoTexture = nullptr;
  RenderTarget_c* m_normalTarget = nullptr;
  Texture_c* m_normalTexture = nullptr;
  RenderTarget_c* m_lightingTarget = nullptr;
  DepthStencilSurface_c* m_depthStencil = nullptr;
  DepthStencilSurface_c* m_lightingDepthStencil = nullptr;
  Material_c* m_downsampleMaterial = nullptr;
  Material_c* m_compositeMaterial = nullptr;
  Material_c* m_fxaaMaterial = nullptr;
  VertexDeclaration_c* m_quadDeclaration = nullptr;
  VertexDeclaration_c* m_compositeDeclaration = nullptr;
  QuadVertex_s m_quarterQuad[4] = {};
  CompositeVertex_s m_compositeQuad[4] = {};
  QuadVertex_s m_fullQuad[4] = {};
  float m_clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::uint32_t m_clearFlags = 7;
  ConfigVar_c* m_ambient[3] = {};
  ConfigVar_c* m_lightColour[2][3] = {};
  ConfigVar_c* m_lightDirection[2][3] = {};
  ConfigVar_c* m_glowIntensityVar = nullptr;
  ConfigVar_c* m_glowBlurRadiusVar = nullptr;
  ConfigVar_c* m_defaultSpecularGlowVar = nullptr;
  float m_hue = 0.0f;
  float m_saturation = 1.0f;
  float m_contrast = 1.0f;
  Vector3_s m_tint{1.0f, 1.0f, 1.0f};
  float m_tintMix = 0.0f;
  float m_brightness = 1.0f;
  ShaderProgram_c* m_clearLightProgram = nullptr;
  ShaderProgram_c* m_compositeLightProgram = nullptr;
};

}  // namespace qvl
