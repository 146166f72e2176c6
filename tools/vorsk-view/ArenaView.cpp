/*
 * Draws a frame as a fixed chain in which each pass reads what the one before it wrote: shadows,
 * scene, resolve, downsample, blur and composite. The constructor and SetSize prepare the targets,
 * and CreateResolveTarget decides whether a resolve step is needed. RenderFrame only tests the
 * pointer that leaves behind. Without a camera no pass runs at all.
 */
#include "tools/vorsk-view/ArenaView.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/TextureFormat.h"

namespace vorsk_view {

namespace {

constexpr std::int32_t kShadowMapWidth = 1024;
constexpr std::int32_t kShadowMapHeight = 512;
constexpr std::int32_t kShadowMapMode = 1;

// A null program or a name the shader does not have is passed over, so a shader may go without
// either parameter.
void setParameter(const qvl::ShaderProgram_c* program, const char* name, const float* value) {
  if (!program) return;
  if (const qvl::ShaderParameter_c* parameter = program->FindParameterByName(name)) {
    parameter->Set(value);
  }
}

}  // namespace

ArenaView_c::ArenaView_c(bool deferred, std::uint32_t width, std::uint32_t height) {
  // The set-up calls below take no mode or size as arguments, so these members have to be filled
  // first. The quarter sizes drop the remainder: a width of 1366 gives 341.
  m_deferred = deferred;
  m_width = width;
  m_height = height;
  m_quarterWidth = width / 4;
  m_quarterHeight = height / 4;
  m_shadowMapWidth = kShadowMapWidth;
  m_shadowMapHeight = kShadowMapHeight;
  m_shadowMapMode = kShadowMapMode;
  Init(true);
  CreateTargets();
  AttachSunShadow();
  BuildScreenQuads();
  CreatePostResources();
  // This comes last because it reads m_mainTarget and sets textures on the downsample and
  // composite materials, which have to exist by then.
  CreateResolveTarget();
}

ArenaView_c::~ArenaView_c() {
  if (m_resolved) m_resolved->Release();
}

void ArenaView_c::SetSize(std::uint32_t width, std::uint32_t height) {
  if (width == m_width && height == m_height) return;
  Resize(width, height);
  // The resolve target must match the main target that Resize leaves, in both size and sample
  // level, so it is made again afterwards.
  CreateResolveTarget();
}

void ArenaView_c::CreateResolveTarget() {
  if (m_resolved) m_resolved->Release();
  // Cleared at once, because the early return below would otherwise leave a released target for
  // RenderFrame and the destructor to use.
  m_resolved = nullptr;
  // A single-sampled "Main" is a texture the post materials read as it is.
  qvl::ResourceInterface_c* factory = qvl::GraphicsSystem_c::GetResourceInterface();
  if (m_deferred || !factory || !m_mainTarget || m_mainTarget->GetMultisampleLevel() == 0) return;
  m_resolved = factory->CreateRenderTarget("MainResolved");
  if (m_resolved && !m_resolved->Create(static_cast<std::int32_t>(m_width),
                                        static_cast<std::int32_t>(m_height),
                                        qvl::kFormatA8R8G8B8, 0, 1, 1, 0)) {
    // A target whose Create failed is given back, so a non-null m_resolved can be copied into.
    m_resolved->Release();
    m_resolved = nullptr;
  }
  qvl::Texture_c* texture = m_resolved ? m_resolved->GetTexture() : nullptr;
  if (m_downsampleMaterial) m_downsampleMaterial->SetTexture(0, texture);
  if (m_compositeMaterial) m_compositeMaterial->SetTexture(1, texture);
}

void ArenaView_c::RenderFrame() {
  if (!m_camera) return;
  ApplyLightingConfig();
  if (!m_deferred) RenderShadows(m_camera);
  ScenePass(m_camera);
  // The copy has to wait for the scene pass and come before the downsample, which reads the
  // resolved texture.
  if (m_resolved && m_mainTarget) {
    qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
    render->PushMarker("Resolve");
    render->CopyRenderTargetToTexture(m_resolved->GetTexture(), m_mainTarget);
    render->PopMarker();
  }
  DownsamplePass();
  BlurGlow();
  Composite();
}

void ArenaView_c::Composite() {
  qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
  if (!render || !m_compositeMaterial) return;
  render->BindRenderTarget(0, nullptr);
  render->BindDepthStencil(nullptr);
  render->BeginScene(false);
  render->SetViewport(0, static_cast<std::int32_t>(m_width), 0,
                      static_cast<std::int32_t>(m_height), 0.0f, 1.0f);
  render->PushMarker("Composite");
  render->BindVertexDeclaration(m_compositeDeclaration);
  m_compositeMaterial->Bind(0);
  render->BindProgramPixelConstants(-1, 0);
  // The program is asked for after the material is bound, so that the parameters go to the one
  // this draw uses.
  const qvl::ShaderProgram_c* program = render->GetShaderProgram();
  const qvl::Matrix44_s grading =
      BuildColourTransform(m_hue, m_saturation, m_contrast, m_tint, m_tintMix, m_brightness);
  setParameter(program, "colourTransform", &grading.m[0][0]);
  const float glow = GetGlowIntensity();
  // Set takes a bare pointer without a length, so the single glow value is repeated to fill a
  // four-float constant.
  const float intensity[4] = {glow, glow, glow, glow};
  setParameter(program, "glowIntensity", intensity);
  render->DrawUserPrimitives(qvl::kPrimTypeTriangleFan, 4, m_compositeQuad);
  render->PopMarker();
  render->EndScene(false);
}

}  // namespace vorsk_view
