// qvl::ShadowMapComponent_c: the sun's shadow map. Each frame it fits an
// orthographic projection around the part of the scene's shadow bounds the
// camera can see, draws the shadow casters into the map, blurs the map and
// binds it for the scene pass. It sits on the sun's light object beside the
// light camera's transform and view component.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"
#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/GaussianBlur.h"
#include "engine/graphics/RenderTargetSet.h"

namespace qvl {

class ConfigVar_c;
class DepthStencilSurface_c;
class Material_c;
class TransformComponent_c;
class VertexDeclaration_c;
class ViewComponent_c;

class ShadowMapComponent_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<ShadowMapComponent_c>;

  // Update flags, in the high bits of the component flags.
  static constexpr std::uint32_t kStaticChanged = 0x80000000u;
  static constexpr std::uint32_t kRefit = 0x40000000u;
  static constexpr std::uint32_t kRebuild = 0x20000000u;
  static constexpr std::uint32_t kMatricesValid = 0x10000000u;
  static constexpr std::uint32_t kReAim = 0x08000000u;
  static constexpr std::uint32_t kBoundsValid = 0x01000000u;
  static constexpr std::uint32_t kUpdateFlags = 0xF8000000u;

  // The mode of three targets with a blur pass.
  static constexpr std::int32_t kModeBlurred = 1;

  ShadowMapComponent_c();
  ~ShadowMapComponent_c() override;

  // Finds the light camera's transform and view, follows the transform and
  // makes the "Graphics/Shadows" settings.
  void Attach() override;
  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }
  // A moved light camera re-aims, refits and rebuilds.
  void AddFlags(std::uint32_t bits) override;
  void OnDestroy() override { ReleaseTargets(); }

  // Makes the map's targets; false, with nothing kept, when there is no
  // renderable map format or a target cannot be made.
  bool CreateTargets(std::int32_t width, std::int32_t height, std::int32_t mode);
  void ReleaseTargets();
  bool HasTargets() const { return m_targetsReady; }
  // Fits, draws and blurs the map; nothing without targets or with shadows
  // off. beginFrame is handed to the first BeginScene.
  void Render(bool beginFrame);
  // True when the box moved beyond the tolerance and was taken.
  bool SetBounds(const Aabb_c& box);
  // Takes the camera's frustum, cut at the far side of the world, and the
  // scene's shadow bounds.
  void FitToView(ViewComponent_c* camera);
  // Binds the final map on texture stage 7.
  void BindForScene() const;
  void ClearMap() const;
  void RequestStaticUpdate() { Component_c::AddFlags(kStaticChanged); }

  // The layout of the casters' constants in vertex buffer 4: the shadow
  // view-projection and the depth bias. The caster materials' programs are
  // given it when "Graphics.qvlmtl" is loaded.
  static void InitCasterLayout(ConstantBufferLayout_c& layout);

  // World to map texture coordinates and depth.
  Matrix44_s GetShadowMatrix() const;
  // The sharpness exponent (the hardness over ln 2) and the bleed bias,
  // held below 1.
  void GetShadowFilterValues(float& exponent, float& bleedBias) const;
  std::int32_t GetMapWidth() const;

  const Matrix44_s& GetFittedProjection() const { return m_fittedProjection; }
  const Matrix44_s& GetShadowViewProjection() const { return m_shadowViewProjection; }
  const Aabb_c& GetBounds() const { return m_bounds; }
  const RenderTargetSet_c& GetTargets() const { return m_mapTargets; }
  const GaussianBlur_c& GetBlur() const { return m_blur; }
  const ConstantBufferLayout_c& GetCasterLayout() const { return m_casterLayout; }

 private:
  struct ClearVertex_s {
    float x, y, u, v;
  };

  void ReAim();
  void FitProjection();
  void BuildMatrices();
  // The light camera's view times its unit projection.
  Matrix44_s LightViewProjection() const;
  bool ShadowsEnabled() const;
  float Setting(const ConfigVar_c* variable, float fallback) const;

  bool m_created = false;
  bool m_singleMap = false;
  bool m_targetsReady = false;
  std::int32_t m_mode = 0;
  ViewComponent_c* m_view = nullptr;
  TransformComponent_c* m_transform = nullptr;
  Matrix44_s m_lightView;
  RenderTargetSet_c m_mapTargets;
  DepthStencilSurface_c* m_depthStencil = nullptr;
  DepthStencilSurface_c* m_spareDepthStencil = nullptr;
  GaussianBlur_c m_blur;
  Material_c* m_clearMaterial = nullptr;
  Frustum_c m_shadowFrustum;
  Aabb_c m_bounds{{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}};
  Frustum_c m_cameraFrustum;
  Matrix44_s m_textureMatrix;
  Matrix44_s m_shadowViewProjection;
  Matrix44_s m_fittedProjection;
  VertexDeclaration_c* m_clearDeclaration = nullptr;
  ClearVertex_s m_clearQuad[4] = {};
  ConfigVar_c* m_enable = nullptr;
  ConfigVar_c* m_depthBias = nullptr;
  ConfigVar_c* m_blurRadius = nullptr;
  ConfigVar_c* m_hardness = nullptr;
  ConfigVar_c* m_bleedBias = nullptr;
  float m_depthScale = 0.0f;
  ConstantBufferLayout_c m_casterLayout;
};

}  // namespace qvl
