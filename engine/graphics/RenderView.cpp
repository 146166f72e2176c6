/*
 * Draws one view of the scene, forward or deferred, and prepares the glow that the post composite
 * lays over it. Resize makes the targets and the screen quads, and CreatePostResources makes the
 * materials that read those targets. ScenePass fills the main target, by way of LightingPass when
 * m_deferred is set; DownsamplePass then shrinks it into a glow region and opens a scene that
 * BlurGlow closes. Lighting and glow settings live in configuration variables that may be null, so
 * their readers supply fallbacks.
 */
#include "engine/graphics/RenderView.h"

#include <cmath>

#include "engine/components/Resource.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/components/Object.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/Rotation.h"
#include "engine/graphics/CpuSkinInstance.h"
#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/ShadowMapComponent.h"
#include "engine/graphics/StencilShadow.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/ViewComponent.h"

namespace qvl {

namespace {

constexpr const char* kGraphics = "Graphics";
constexpr const char* kAmbientPath = "Graphics/GlobalAmbientLight";
constexpr const char* kLightColourPaths[2] = {"Graphics/GlobalDirectionalLight0/Colour",
                                              "Graphics/GlobalDirectionalLight1/Colour"};
constexpr const char* kLightDirectionPaths[2] = {"Graphics/GlobalDirectionalLight0/Direction",
                                                 "Graphics/GlobalDirectionalLight1/Direction"};
constexpr const char* kChannels[3] = {"r", "g", "b"};
constexpr const char* kAxes[3] = {"x", "y", "z"};
// Serves both as the defaults of the configuration variables and as the fallbacks without them.
// The vectors are not of unit length: three components of 0.707 have length 1.2246, and
// ApplyLightingConfig scales them to 0.577.
constexpr float kDirectionDefaults[2][3] = {{0.707f, -0.707f, 0.707f},
                                            {-0.707f, -0.707f, -0.707f}};
// A light turned by less than this cosine keeps its direction, so that its
// shadow camera is not re-aimed every frame.
constexpr float kSameDirection = 0.999f;
// 1 over the square root of 3, which makes (1, 1, 1) a unit vector: the line of greys that hue
// turns about.
constexpr float kGreyAxis = 0.57735026f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A program without a parameter of that name is left as it is, so a shader need not declare each
// value that is offered to it.
void setParameter(const ShaderProgram_c* program, const char* name, const float (&value)[4]) {
  if (!program) return;
  if (const ShaderParameter_c* parameter = program->FindParameterByName(name)) {
    parameter->Set(value);
  }
}

float valueOf(const ConfigVar_c* variable, float fallback) {
  return variable ? variable->GetFloat() : fallback;
}


// Point filtering keeps neighbouring depths or normals from being averaged across an edge, and
// clamping keeps lookups at the border inside the image.
void bindClampedPoint(RenderInterface_c& render, std::int32_t slot, Texture_c* texture) {
  render.BindTexture(slot, texture);
  render.SetTextureAddressingModes(slot, kAddressClamp, kAddressClamp, kAddressClamp);
  render.SetTextureFilteringModes(slot, kFilterPoint, kFilterPoint, kFilterPoint);
}

// A full-screen pass must cover its pixels whatever depth is stored there, and must leave that
// depth intact for later draws.
void postStates(RenderInterface_c& render) {
  render.SetZEnable(false);
  render.SetZWrites(false);
  render.SetAlphaBlend(false);
}

// The caller owns the returned reference. If Create fails the object is released and null is
// returned, so a non-null result has a surface behind it.
RenderTarget_c* createTarget(const char* name, std::uint32_t width, std::uint32_t height,
                             std::int32_t format, std::int32_t multisample) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  RenderTarget_c* target = factory ? factory->CreateRenderTarget(name) : nullptr;
  if (target && !target->Create(static_cast<std::int32_t>(width),
                                static_cast<std::int32_t>(height), format, multisample, 1, 1, 0)) {
    target->Release();
    return nullptr;
  }
  return target;
}

// The format carries stencil bits beside the depth, which the stencil shadows need. The
// multisample level has to match that of the colour target bound with the surface.
DepthStencilSurface_c* createDepthStencil(std::uint32_t width, std::uint32_t height,
                                          std::int32_t multisample) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  DepthStencilSurface_c* surface = factory ? factory->CreateDepthStencilSurface(nullptr) : nullptr;
  if (surface && !surface->Create(static_cast<std::int32_t>(width),
                                  static_cast<std::int32_t>(height), kFormatD24S8, multisample)) {
    surface->Release();
    return nullptr;
  }
  return surface;
}

// The arguments go left, right, top, bottom. The target must not be null.
void setViewportOf(RenderInterface_c& render, const RenderTarget_c* target) {
  render.SetViewport(0, target->GetWidth(), 0, target->GetHeight(), 0.0f, 1.0f);
}

// Multiplies a row vector by the first three rows of the view matrix. Row 3 is left out, because a
// direction turns with the camera but does not move with it.
Vector3_s intoView(const Vector3_s& d, const AffineMatrix_s& v) {
  return {d.x * v.m[0][0] + d.y * v.m[1][0] + d.z * v.m[2][0],
          d.x * v.m[0][1] + d.y * v.m[1][1] + d.z * v.m[2][1],
          d.x * v.m[0][2] + d.y * v.m[1][2] + d.z * v.m[2][2]};
}

// The caller owns the material. It is null without a resource system; without a factory it comes
// back with no program set.
Material_c* newPostMaterial(const char* vertexPath, const char* pixelPath) {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  Material_c* material = resources ? resources->CreateMaterial(nullptr) : nullptr;
  if (!material) return nullptr;
  if (factory) {
    ShaderProgram_c* program = factory->GetShaderProgram(vertexPath, pixelPath);
    material->SetShaderProgram(program, 0);
    // Gives back the reference from GetShaderProgram; the material has to hold its own.
    if (program) program->Release();
  }
  MaterialRenderState& state = material->GetRenderState();
  state.zEnable = false;
  state.zWrites = false;
  return material;
}

}  // namespace

RenderView_c::RenderView_c() = default;

RenderView_c::~RenderView_c() {
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  // The scene must not be left pointing at a destroyed view.
  if (scene && scene->GetActiveView() == this) scene->SetActiveView(nullptr);
  releaseAndClear(m_downsampleMaterial);
  releaseAndClear(m_compositeMaterial);
  releaseAndClear(m_fxaaMaterial);
  releaseAndClear(m_quadDeclaration);
  releaseAndClear(m_compositeDeclaration);
  releaseAndClear(m_clearLightProgram);
  releaseAndClear(m_compositeLightProgram);
  ReleaseTargets();
}

// m_deferred has to be set before a call with loadResources, since LoadResources does nothing for
// a forward view. Without a configuration system no variables are fetched, and the getters answer
// with their fallbacks.
void RenderView_c::Init(bool loadResources) {
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    for (int c = 0; c < 3; ++c) {
      m_ambient[c] = config->GetFloat(kChannels[c], kAmbientPath, 0.45f, true, true);
    }
    for (int i = 0; i < 2; ++i) {
      for (int c = 0; c < 3; ++c) {
        m_lightColour[i][c] =
            config->GetFloat(kChannels[c], kLightColourPaths[i], 1.0f, true, true);
        m_lightDirection[i][c] = config->GetFloat(kAxes[c], kLightDirectionPaths[i],
                                                  kDirectionDefaults[i][c], true, true);
      }
    }
    m_glowIntensityVar = config->GetFloat("GlowIntensity", kGraphics, 2.0f, true, true);
    m_glowIntensityVar->SetFloatRange(0.0f, 4.0f);
    m_glowIntensityVar->SetFloatStep(0.05f);
    m_glowBlurRadiusVar = config->GetFloat("GlowBlurRadius", kGraphics, 2.0f, true, true);
    m_glowBlurRadiusVar->SetFloatRange(0.1f, 4.0f);
    m_glowBlurRadiusVar->SetFloatStep(0.1f);
    m_defaultSpecularGlowVar =
        config->GetFloat("DefaultSpecularGlow", kGraphics, 0.1f, true, true);
    m_defaultSpecularGlowVar->SetFloatRange(0.0f, 1.0f);
    m_defaultSpecularGlowVar->SetFloatStep(0.02f);
  }
  // The neutral grade: BuildColourTransform turns these values into the identity matrix.
  SetColourGrading(0.0f, 1.0f, 1.0f, {1.0f, 1.0f, 1.0f}, 0.0f, 1.0f);
  if (loadResources) LoadResources();
}

void RenderView_c::LoadResources() {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!m_deferred || !factory) return;
  // Programs from an earlier call are released first, so loading again leaks no reference.
  releaseAndClear(m_clearLightProgram);
  releaseAndClear(m_compositeLightProgram);
  m_clearLightProgram = factory->GetShaderProgram("Shaders/Deferred/vs_FullScreen.hlsl",
                                                  "Shaders/Deferred/ps_ClearLightAccumulation.hlsl");
  m_compositeLightProgram = factory->GetShaderProgram("Shaders/Deferred/vs_FullScreen.hlsl",
                                                      "Shaders/Deferred/ps_CompositeLighting.hlsl");
}

void RenderView_c::UnloadResources() {
  releaseAndClear(m_downsampleMaterial);
  releaseAndClear(m_compositeMaterial);
  releaseAndClear(m_fxaaMaterial);
  releaseAndClear(m_quadDeclaration);
  releaseAndClear(m_compositeDeclaration);
  releaseAndClear(m_mainTarget);
  releaseAndClear(m_depthStencil);
  // An alias of m_depthStencil that holds no reference of its own, so it is cleared and not
  // released.
  m_lightingDepthStencil = nullptr;
  releaseAndClear(m_clearLightProgram);
  releaseAndClear(m_compositeLightProgram);
  if (RenderScene_c* scene = GraphicsSystem_c::GetRenderScene()) scene->DeleteAllObjects();
}

// The albedo and normal textures are borrowed from their targets and are cleared with them. The
// glow targets are referenced both by m_glowRegions and by the regions inside m_glowTargets, so
// both must let go before the targets can be freed.
void RenderView_c::ReleaseTargets() {
  releaseAndClear(m_mainTarget);
  releaseAndClear(m_albedoTarget);
  releaseAndClear(m_normalTarget);
  releaseAndClear(m_lightingTarget);
  releaseAndClear(m_depthStencil);
  m_lightingDepthStencil = nullptr;
  m_albedoTexture = nullptr;
  m_normalTexture = nullptr;
  for (RenderTargetRegion_s& region : m_glowRegions) region.Reset();
  m_glowTargets.Clear();
}

// Overwrites the target pointers without releasing them, so ReleaseTargets has to come first, as
// it does in Resize. One failure does not stop the rest: whatever could be made is kept, and the
// result is false.
bool RenderView_c::CreateTargets() {
  bool complete = true;
  if (m_deferred) {
    m_depthStencil = createDepthStencil(m_width, m_height, 0);
    m_lightingTarget = createTarget("Lighting", m_width, m_height, kFormatA16B16G16R16F, 0);
    // The lighting pass shares the scene's depth-stencil surface, so that stencil shadows are
    // tested against the geometry already drawn.
    m_lightingDepthStencil = m_depthStencil;
    m_mainTarget = createTarget("Main", m_width, m_height, kFormatA8R8G8B8, 0);
    m_albedoTarget = createTarget("Albedos", m_width, m_height, kFormatA8R8G8B8, 0);
    m_normalTarget = createTarget("Normals", m_width, m_height, kFormatA8R8G8B8, 0);
    m_albedoTexture = m_albedoTarget ? m_albedoTarget->GetTexture() : nullptr;
    m_normalTexture = m_normalTarget ? m_normalTarget->GetTexture() : nullptr;
    complete = m_depthStencil && m_lightingTarget && m_albedoTarget && m_normalTarget;
  } else {
    ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
    // Level 1 asks for two samples. Both formats have to support it, because Direct3D wants the
    // colour and depth surfaces that are bound together to have the same sample count.
    const bool twoSamples = factory && factory->IsMultiSampleSupported(kFormatD24S8, 1) &&
                            factory->IsMultiSampleSupported(kFormatA8R8G8B8, 1);
    const std::int32_t multisample = twoSamples ? 1 : 0;
    m_depthStencil = createDepthStencil(m_width, m_height, multisample);
    m_mainTarget = createTarget("Main", m_width, m_height, kFormatA8R8G8B8, multisample);
    complete = m_depthStencil != nullptr;
  }
  complete = complete && m_mainTarget;
  // Three regions over two targets: region 2 shares the target of region 0, so the second blur
  // writes over the downsampled image and no third target is needed.
  const bool glow = m_glowTargets.CreateTargets(
      "Glow", static_cast<std::int32_t>(m_quarterWidth), static_cast<std::int32_t>(m_quarterHeight),
      3, kFormatA8R8G8B8, 0, false);
  for (std::int32_t k = 0; k < 3 && glow; ++k) {
    m_glowRegions[k].Set(m_glowTargets.GetRegion(k).target, 0, 0,
                         static_cast<std::int32_t>(m_quarterWidth),
                         static_cast<std::int32_t>(m_quarterHeight));
  }
  return complete && glow;
}

void RenderView_c::Resize(std::uint32_t width, std::uint32_t height) {
  // The deferred targets are made again at the new size too, not only
  // "Main" and the depth-stencil surface.
  ReleaseTargets();
  // Released targets leave the name table, so that the new ones take their
  // names.
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) resources->Update(0.0f);
  m_width = width;
  m_height = height;
  // Integer division: a width of 1366 gives glow targets 341 wide, and a width below 4 gives 0.
  m_quarterWidth = width / 4;
  m_quarterHeight = height / 4;
  CreateTargets();
  Texture_c* mainTexture = m_mainTarget ? m_mainTarget->GetTexture() : nullptr;
  // The materials outlive the targets, so they are pointed at the new textures here.
  if (m_downsampleMaterial) m_downsampleMaterial->SetTexture(0, mainTexture);
  if (m_compositeMaterial) {
    m_compositeMaterial->SetTexture(0, m_glowRegions[2].GetTexture());
    m_compositeMaterial->SetTexture(1, mainTexture);
  }
  // Comes last, because the quads are computed from the new sizes and from the UV rectangle of
  // glow region 2.
  BuildScreenQuads();
}

// Takes the textures from the targets as they stand, so the targets should exist by now; Resize
// renews the bindings when they are replaced later.
void RenderView_c::CreatePostResources() {
  Texture_c* mainTexture = m_mainTarget ? m_mainTarget->GetTexture() : nullptr;
  releaseAndClear(m_downsampleMaterial);
  releaseAndClear(m_compositeMaterial);
  m_downsampleMaterial = newPostMaterial("Shaders/vs_DownSample.hlsl", "Shaders/ps_DownSample.hlsl");
  if (m_downsampleMaterial) {
    m_downsampleMaterial->SetTexture(0, mainTexture);
    m_downsampleMaterial->SetTextureFilteringModes(0, kFilterLinear, kFilterLinear, kFilterNone);
    m_downsampleMaterial->SetTextureAddressingModes(0, kAddressClamp, kAddressClamp,
                                                    kAddressClamp);
  }
  m_compositeMaterial =
      newPostMaterial("Shaders/vs_PostFXComposite.hlsl", "Shaders/ps_PostFXComposite.hlsl");
  if (m_compositeMaterial) {
    m_compositeMaterial->SetTexture(0, m_glowRegions[2].GetTexture());
    // The glow has a quarter of the size in each direction and is stretched over the screen, so it
    // is filtered linearly. The main texture in slot 1 has the full size and is point sampled.
    m_compositeMaterial->SetTextureFilteringModes(0, kFilterLinear, kFilterLinear, kFilterNone);
    m_compositeMaterial->SetTextureAddressingModes(0, kAddressClamp, kAddressClamp, kAddressClamp);
    m_compositeMaterial->SetTexture(1, mainTexture);
    m_compositeMaterial->SetTextureFilteringModes(1, kFilterPoint, kFilterPoint, kFilterNone);
    m_compositeMaterial->SetTextureAddressingModes(1, kAddressClamp, kAddressClamp, kAddressClamp);
    // The blend flag is written straight into the render state, so UpdateTransparency has to
    // follow for the material to take account of it.
    m_compositeMaterial->GetRenderState().alphaBlend = false;
    m_compositeMaterial->UpdateTransparency();
  }
  if (ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface()) {
    releaseAndClear(m_quadDeclaration);
    releaseAndClear(m_compositeDeclaration);
    // The layouts must match the vertices from BuildScreenQuads: a two-float position and a
    // texture coordinate, and for the composite a second coordinate and a colour as well.
    m_quadDeclaration = factory->FindVertexDeclaration("+Position2TexCoord");
    m_compositeDeclaration = factory->FindVertexDeclaration("+Position2TexCoordX2Colour");
  }
}

void RenderView_c::BuildScreenQuads() {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  const float offset = render ? render->GetHalfPixelOffset() : 0.0f;
  const auto fill = [offset](QuadVertex_s* quad, std::uint32_t w, std::uint32_t h) {
    // Clip space is 2 units wide, so one pixel is 2 / w. An offset of 0.5 with w = 320 gives a
    // shift of 0.003125. The y shift is negated, because clip space points up while pixel rows run
    // down.
    const float dx = w > 0 ? 2.0f * offset / static_cast<float>(w) : 0.0f;
    const float dy = h > 0 ? -2.0f * offset / static_cast<float>(h) : 0.0f;
    // The corners run clockwise from the top left, the order in which a fan of four vertices makes
    // two triangles that fill the rectangle.
    quad[0] = {-1.0f + dx, 1.0f + dy, 0.0f, 0.0f};
    quad[1] = {1.0f + dx, 1.0f + dy, 1.0f, 0.0f};
    quad[2] = {1.0f + dx, -1.0f + dy, 1.0f, 1.0f};
    quad[3] = {-1.0f + dx, -1.0f + dy, 0.0f, 1.0f};
  };
  fill(m_quarterQuad, m_quarterWidth, m_quarterHeight);
  fill(m_fullQuad, m_width, m_height);
  const RenderTargetRegion_s& glow = m_glowRegions[2];
  const float glowU[4] = {glow.uvLeft, glow.uvRight, glow.uvRight, glow.uvLeft};
  const float glowV[4] = {glow.uvTop, glow.uvTop, glow.uvBottom, glow.uvBottom};
  for (int i = 0; i < 4; ++i) {
    // The first coordinate pair reads the glow and the second the main image, in line with slots 0
    // and 1 of the composite material.
    m_compositeQuad[i] = {m_fullQuad[i].x, m_fullQuad[i].y, glowU[i], glowV[i],
                          m_fullQuad[i].u, m_fullQuad[i].v, kWhite};
  }
}

// Light 0 is the one given a shadow map. It can be absent, and then nothing is attached and
// RenderShadows draws nothing.
void RenderView_c::AttachSunShadow() {
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  DirectionalLight_c* sun = lighting ? lighting->GetLight(0) : nullptr;
  if (!sun) return;
  sun->AttachShadowMap(m_shadowMapWidth, m_shadowMapHeight, m_shadowMapMode);
  if (ViewComponent_c* view = sun->GetShadowView()) {
    // Rays of a directional light are parallel, so its shadow camera has no perspective.
    // RenderShadows calls FitToView on the map before it renders.
    view->SetProjectionType(ViewComponent_c::PROJECTION_ORTHOGRAPHIC);
    view->SetViewSize(1.0f, 1.0f);
    view->SetClipPlanes(0.0f, 1.0f);
  }
}

void RenderView_c::RenderShadows(ViewComponent_c* view) {
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  DirectionalLight_c* sun = lighting ? lighting->GetLight(0) : nullptr;
  ShadowMapComponent_c* shadow = sun ? sun->GetShadowMap() : nullptr;
  if (!shadow) return;
  // Fitting precedes rendering, so that the map is drawn with a shadow camera placed for this view
  // and not for the last one.
  shadow->FitToView(view);
  shadow->Render(true);
}

// Both matrices have to be set before the upload, or the constants would still describe the
// previous camera.
void RenderView_c::SetCamera(ViewComponent_c* view) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || !view) return;
  render->SetViewMatrix(view->GetView().m);
  render->SetProjectionMatrix(view->GetProjection());
  render->UploadViewConstants();
}

// The main target is needed in deferred mode too: its size gives the viewport here, and
// LightingPass composites into it.
void RenderView_c::ScenePass(ViewComponent_c* view) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || !m_mainTarget) return;
  if (m_deferred) {
    if (!m_albedoTarget || !m_normalTarget) return;
    render->BindRenderTarget(0, m_albedoTarget);
    render->BindRenderTarget(1, m_normalTarget);
  } else {
    render->BindRenderTarget(0, m_mainTarget);
  }
  render->BindDepthStencil(m_depthStencil);
  // Passes true when no frame is open yet, so a frame begun by an earlier pass is carried on.
  render->BeginScene(!render->IsInFrame());
  if (!m_deferred) {
    LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
    DirectionalLight_c* sun = lighting ? lighting->GetLight(0) : nullptr;
    // A deferred view adds the sun's light in LightingPass, so the shadow map is bound for forward
    // drawing alone.
    if (sun && sun->GetShadowMap()) sun->GetShadowMap()->BindForScene();
  }
  setViewportOf(*render, m_mainTarget);
  render->PushMarker("Scene render");
  render->SetClearColour(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_clearColour[3]);
  render->Clear(m_clearFlags);
  DrawScene(view);
  render->PopMarker();
  render->EndScene(false);
  if (m_deferred) {
    // The normals are read as a texture next, and a surface must not be target and texture at
    // once. LightingPass puts its own target in slot 0.
    render->BindRenderTarget(1, nullptr);
    LightingPass(view);
  }
}

void RenderView_c::DrawScene(ViewComponent_c* view) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  if (!render || !scene || !view) return;
  SetCamera(view);
  render->SetZEnable(true);
  render->SetZWrites(true);
  // Culling comes before the DrawList calls, which draw what it has selected. Its frustum and
  // combined matrix come from the same view that SetCamera uploaded.
  scene->Cull(view->GetFrustum(), multiplyAffineByMatrix44(view->GetView(), view->GetProjection()),
              kScenePassMask);
  // List 0 is drawn with the deferred pass of its materials. The -1 afterwards removes the
  // override, so that later draws pick their own pass again.
  if (m_deferred) render->SetMaterialPassOverride(kDeferredPass);
  scene->DrawList(0);
  render->SetMaterialPassOverride(-1);
  // One albedo and one normal per pixel cannot describe a transparent surface in front of another.
  // In deferred mode list 1 therefore waits until LightingPass has composited the opaque image.
  if (!m_deferred) {
    scene->DrawList(1);
    DrawAfterTransparent();
  }
}

// Works in two scenes. The first gathers light and stencil shadows in the lighting target; the
// second combines that with the albedo in the main target and draws the transparent list over the
// result.
void RenderView_c::LightingPass(ViewComponent_c* view) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  if (!m_deferred || !render || !view || !m_lightingTarget || !m_mainTarget || !m_depthStencil) {
    return;
  }
  const Matrix44_s& projection = view->GetProjection();
  const AffineMatrix_s& viewMatrix = view->GetView();
  // Factors that take clip-space x and y back to view space. With m[0][0] = 1 and m[1][1] = 2 they
  // are 1 and -0.5; the minus sign flips y, which points up in clip space and down in texture
  // space.
  const float invproj[4] = {1.0f / projection.m[0][0], -1.0f / projection.m[1][1], 0.0f, 0.0f};

  render->BindRenderTarget(0, m_lightingTarget);
  render->BindDepthStencil(m_lightingDepthStencil);
  render->BeginScene(true);
  setViewportOf(*render, m_lightingTarget);
  render->PushMarker("Lighting");
  render->BindShaderProgram(m_clearLightProgram);
  render->BindProgramPixelConstants(-1, 0);
  render->BindProgramVertexConstants(-1, 0);
  setParameter(m_clearLightProgram, "invproj", invproj);
  if (lighting) {
    const float* ambient = lighting->GetAmbientColour();
    // For a Direct3D perspective matrix -m[3][2] is near * far / (far - near), which is close to
    // the near distance: near 0.1 and far 1000 give 0.10001.
    setParameter(m_clearLightProgram, "ambientNear",
                 {ambient[0], ambient[1], ambient[2], -projection.m[3][2]});
    const char* directionNames[2] = {"lightDir0", "lightDir1"};
    const char* colourNames[2] = {"lightColour0", "lightColour1"};
    for (int i = 0; i < 2; ++i) {
      const DirectionalLight_c* light = lighting->GetLight(i);
      if (!light) continue;
      // The shader receives directions in view space, so they are turned again for each call as
      // the camera moves. A missing light leaves its two parameters untouched.
      const Vector3_s d = intoView(light->GetDirection(), viewMatrix);
      setParameter(m_clearLightProgram, directionNames[i], {d.x, d.y, d.z, 0.0f});
      setParameter(m_clearLightProgram, colourNames[i],
                   {light->colour[0], light->colour[1], light->colour[2], 0.0f});
    }
  }
  // Slot 0 is the depth and slot 1 the normals. The depth surface also stays bound for the shadows
  // below, so postStates has to switch depth testing and writing off before the quad is drawn.
  bindClampedPoint(*render, 0, m_depthStencil->GetTexture());
  bindClampedPoint(*render, 1, m_normalTexture);
  postStates(*render);
  // Without its program (a shader that failed to load) a full-screen pass
  // draws nothing.
  if (m_clearLightProgram) render->DrawFullScreenQuad(0.0f, 0.0f, 1.0f, 1.0f);
  // Stencil shadows need the depth test that postStates turned off. They are drawn while the
  // lighting target is bound, so they change the light before the composite reads it.
  render->SetZEnable(true);
  SetCamera(view);
  SkinAndDrawStencilShadows();
  render->PopMarker();
  render->EndScene(false);

  // The lighting target has to leave slot 0 before its texture is bound for reading.
  render->BindRenderTarget(0, m_mainTarget);
  render->BeginScene(false);
  setViewportOf(*render, m_mainTarget);
  bindClampedPoint(*render, 1, m_lightingTarget->GetTexture());
  render->PushMarker("Deferred composite");
  render->BindShaderProgram(m_compositeLightProgram);
  render->BindProgramVertexConstants(-1, 0);
  setParameter(m_compositeLightProgram, "invproj", invproj);
  bindClampedPoint(*render, 0, m_albedoTexture);
  postStates(*render);
  if (m_compositeLightProgram) render->DrawFullScreenQuad(0.0f, 0.0f, 1.0f, 1.0f);
  render->PopMarker();
  // Lets the depth kept from ScenePass hide transparent surfaces that lie behind opaque ones.
  render->SetZEnable(true);

  render->PushMarker("Transparent pass");
  SetCamera(view);
  if (scene) scene->DrawList(1);
  render->PopMarker();
  DrawAfterTransparent();
  render->EndScene(false);
}

// The skins are updated in a loop of their own before the first shadow is drawn, so that no shadow
// meets a skin still in its old pose. A null pool list ends either loop at once.
void RenderView_c::SkinAndDrawStencilShadows() {
  const Vector_c<Component_c*>* skins = CpuSkinInstance_c::Pool_t::Instance().GetLive();
  for (std::int32_t i = 0; skins && i < skins->Count(); ++i) {
    auto* skin = static_cast<CpuSkinInstance_c*>((*skins)[i]);
    Object_c* owner = skin->GetOwner();
    auto* renderable = owner ? static_cast<RenderableComponent_c*>(owner->FindComponent(
                                   RenderableComponent_c::Pool_t::Instance().GetTypeId()))
                             : nullptr;
    SkeletonComponent_c* skeleton = renderable ? renderable->GetSkeleton() : nullptr;
    SkeletonInstance_c* instance = skeleton ? skeleton->GetInstance() : nullptr;
    // An empty list has to be skipped, since &bones[0] below needs at least one matrix.
    if (!instance || instance->GetSkinMatrices().IsEmpty()) continue;
    TransformComponent_c* root = renderable->GetRootTransform();
    const AffineMatrix_s world =
        root ? affineFromMatrix44(root->GetWorldMatrix()) : AffineMatrix_s();
    const Vector_c<Matrix44_s>& bones = instance->GetSkinMatrices();
    skin->Update(world, &bones[0], bones.Count());
  }
  const Vector_c<Component_c*>* shadows = StencilShadow_c::Pool_t::Instance().GetLive();
  for (std::int32_t i = 0; shadows && i < shadows->Count(); ++i) {
    static_cast<StencilShadow_c*>((*shadows)[i])->Render();
  }
}

// Leaves its scene open for BlurGlow, which draws in it and ends it. The size tests protect the
// divisions for the offset parameter.
void RenderView_c::DownsamplePass() {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || !m_glowRegions[0].target || !m_downsampleMaterial || m_width == 0 ||
      m_height == 0) {
    return;
  }
  // The scene's depth surface has the full size and may have two samples, which does not fit the
  // single-sampled glow target.
  render->BindDepthStencil(nullptr);
  m_glowRegions[0].Bind(0);
  render->BeginScene(false);
  render->PushMarker("Downsample");
  // Sets the viewport and scissor again inside the scene. The target is already bound by the call
  // above, so Bind does not end the scene to change it.
  m_glowRegions[0].Bind(0);
  render->BindVertexDeclaration(m_quadDeclaration);
  m_downsampleMaterial->Bind(0);
  render->BindProgramVertexConstants(-1, 0);
  const float w = static_cast<float>(m_width);
  const float h = static_cast<float>(m_height);
  // One texel of the main image to either side: at 1280 by 720 the values are about -0.00078,
  // -0.00139, 0.00078 and 0.00139.
  setParameter(render->GetShaderProgram(), "offset", {-1.0f / w, -1.0f / h, 1.0f / w, 1.0f / h});
  render->DrawUserPrimitives(kPrimTypeTriangleFan, 4, m_quarterQuad);
  render->PopMarker();
}

// Goes from region 0 to 1 and on to 2. Region 2 lies on the target of region 0, so each step reads
// one target and writes the other, and the result ends up where the composite material looks for
// it.
void RenderView_c::BlurGlow() {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render) return;
  m_glowBlur.SetRadius(GetGlowBlurRadius());
  m_glowBlur.Blur(m_glowRegions[0], m_glowRegions[1], false);
  m_glowBlur.Blur(m_glowRegions[1], m_glowRegions[2], true);
  render->EndScene(false);
  // Bind switched the scissor on for the quarter-size regions; left on, it would cut off later
  // full-size draws.
  render->SetScissorEnable(false);
}

void RenderView_c::DrawDebugOverlay() {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (graphics && graphics->GetDebugMenu()) graphics->GetDebugMenu()->Draw();
  // The flush follows the menu, so that 2D drawing the menu has queued goes out in the same call.
  if (Graphics2DSystem_c* batch = Graphics2DSystem_c::GetInstance()) batch->Flush();
}

// Overwrites the ambient colour and both lights with the configured values, so a change made
// directly to a light lasts until the next call unless StoreLightingConfig has saved it.
void RenderView_c::ApplyLightingConfig() {
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  if (!lighting) return;
  lighting->SetAmbientColour(valueOf(m_ambient[0], 0.45f), valueOf(m_ambient[1], 0.45f),
                             valueOf(m_ambient[2], 0.45f));
  lighting->SetAmbientIntensity(1.0f);
  for (int i = 0; i < 2; ++i) {
    DirectionalLight_c* light = lighting->GetLight(i);
    if (!light) continue;
    for (int c = 0; c < 3; ++c) light->colour[c] = valueOf(m_lightColour[i][c], 1.0f);
    light->colour[3] = 1.0f;
    Vector3_s d{valueOf(m_lightDirection[i][0], kDirectionDefaults[i][0]),
                valueOf(m_lightDirection[i][1], kDirectionDefaults[i][1]),
                valueOf(m_lightDirection[i][2], kDirectionDefaults[i][2])};
    const float length = std::sqrt(dot(d, d));
    // A zero vector cannot be normalised, so the light takes the new colour but keeps its old
    // direction. Written as a negation, the test catches NaN as well.
    if (!(length > 0.0f)) continue;
    d = {d.x / length, d.y / length, d.z / length};
    // 0.999 is the cosine of about 2.6 degrees. The comparison is with the direction in use, not
    // with the one last read, so slow turns add up until they pass the limit.
    if (dot(d, light->GetDirection()) < kSameDirection) light->SetDirection(d);
  }
}

// The reverse of ApplyLightingConfig. The ambient intensity and colour[3] are not stored, because
// ApplyLightingConfig sets both to 1. Directions are written as the light holds them, not as they
// were typed into the configuration.
void RenderView_c::StoreLightingConfig() {
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  if (!lighting) return;
  for (int c = 0; c < 3; ++c) {
    if (m_ambient[c]) m_ambient[c]->SetFloat(lighting->GetAmbientColour()[c]);
  }
  for (int i = 0; i < 2; ++i) {
    const DirectionalLight_c* light = lighting->GetLight(i);
    if (!light) continue;
    const float direction[3] = {light->GetDirection().x, light->GetDirection().y,
                                light->GetDirection().z};
    for (int c = 0; c < 3; ++c) {
      if (m_lightColour[i][c]) m_lightColour[i][c]->SetFloat(light->colour[c]);
      if (m_lightDirection[i][c]) m_lightDirection[i][c]->SetFloat(direction[c]);
    }
  }
}

void RenderView_c::SetClearColour(float r, float g, float b, float a) {
  m_clearColour[0] = r;
  m_clearColour[1] = g;
  m_clearColour[2] = b;
  m_clearColour[3] = a;
}

// Without its variable the value is dropped, and the getter goes on returning its fallback. The
// two setters below behave alike.
void RenderView_c::SetGlowIntensity(float value) {
  if (m_glowIntensityVar) m_glowIntensityVar->SetFloat(value);
}

void RenderView_c::SetGlowBlurRadius(float value) {
  if (m_glowBlurRadiusVar) m_glowBlurRadiusVar->SetFloat(value);
}

void RenderView_c::SetDefaultSpecularGlow(float value) {
  if (m_defaultSpecularGlowVar) m_defaultSpecularGlowVar->SetFloat(value);
}

// The fallback repeats the default that Init gives the variable, here and in GetGlowBlurRadius;
// the pairs have to be changed together.
float RenderView_c::GetGlowIntensity() const {
  return valueOf(m_glowIntensityVar, 2.0f);
}

float RenderView_c::GetGlowBlurRadius() const {
  return valueOf(m_glowBlurRadiusVar, 2.0f);
}

void RenderView_c::SetColourGrading(float hue, float saturation, float contrast,
                                    const Vector3_s& tint, float tintMix, float brightness) {
  m_hue = hue;
  m_saturation = saturation;
  m_contrast = contrast;
  m_tint = tint;
  m_tintMix = tintMix;
  m_brightness = brightness;
}

// Builds one matrix for row vectors, so the steps take effect in the order they are multiplied:
// tint, contrast, brightness, hue, saturation. It works from its arguments alone and does not read
// the stored grading.
Matrix44_s RenderView_c::BuildColourTransform(float hue, float saturation, float contrast,
                                              const Vector3_s& tint, float tintMix,
                                              float brightness) {
  // Writes just the translation row, and so relies on a default Matrix44_s being the identity;
  // scale and grey do too.
  const auto translation = [](float x, float y, float z) {
    Matrix44_s m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
  };
  const auto scale = [](float x, float y, float z) {
    Matrix44_s m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
  };
  // Computes (c + mix * tint) * (tint + mix * (1 - tint)). Mix 0 multiplies by the tint and mix 1
  // adds it: with c = 0.5 and tint 0.8 the results are 0.4 and 1.3.
  Matrix44_s m = translation(tintMix * tint.x, tintMix * tint.y, tintMix * tint.z);
  m = multiplyMatrix44(m, scale(tint.x + tintMix * (1.0f - tint.x),
                                tint.y + tintMix * (1.0f - tint.y),
                                tint.z + tintMix * (1.0f - tint.z)));
  // Contrast scales around mid-grey, so 0.5 stays in place. Brightness is an offset with 1 as
  // neutral: contrast 2 and brightness 1 take 0.75 to 0.25, 0.5 and then 1.0.
  m = multiplyMatrix44(m, translation(-0.5f, -0.5f, -0.5f));
  m = multiplyMatrix44(m, scale(contrast, contrast, contrast));
  m = multiplyMatrix44(m, translation(brightness - 0.5f, brightness - 0.5f, brightness - 0.5f));
  // A turn about the grey axis changes colours but leaves greys as they are; an angle of 0 needs
  // no matrix.
  if (hue != 0.0f) m = multiplyMatrix44(m, rotationAboutAxis({kGreyAxis, kGreyAxis, kGreyAxis}, hue));
  Matrix44_s grey;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Each row sums to 1, so greys keep their value. Saturation 1 gives the identity, 0 gives
      // 1/3 throughout and so the average of the channels, and 0.5 gives 2/3 on the diagonal and
      // 1/6 beside it.
      grey.m[row][column] = row == column ? (1.0f + 2.0f * saturation) / 3.0f
                                          : (1.0f - saturation) / 3.0f;
    }
  }
  return multiplyMatrix44(m, grey);
}

}  // namespace qvl
