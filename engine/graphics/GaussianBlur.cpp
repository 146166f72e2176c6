/*
 * Blurs one render-target region into another by drawing a full-screen quad with a seven-tap
 * shader. SetRadius prepares four weights, one for the centre and three shared by both sides, and
 * each pass hands them to the bound program with matching texel offsets. The weights last until
 * the next SetRadius, so both passes of BlurTwoPass use the same ones.
 */
#include "engine/graphics/GaussianBlur.h"

#include <cmath>

#include "engine/components/ResourceSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/RenderTargetRegion.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"

namespace qvl {

namespace {

constexpr const char* kVertexShader = "Shaders/vs_GaussianBlur.hlsl";
constexpr const char* kPixelShader = "Shaders/ps_GaussianBlur.hlsl";

void setParameter(const ShaderProgram_c* program, const char* name, const float (&value)[4]) {
  // A parameter the program does not have is skipped, so a replacement pixel shader may do without
  // some of them.
  if (const ShaderParameter_c* parameter = program->FindParameterByName(name)) {
    parameter->Set(value);
  }
}

// One texel of a target side in texture coordinates; 0 for a side without
// pixels.
float texelSize(std::int32_t pixels) {
  return pixels > 0 ? 1.0f / static_cast<float>(pixels) : 0.0f;
}

}  // namespace

GaussianBlur_c::GaussianBlur_c() {
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    m_material = resources->CreateMaterial(nullptr);
  }
  if (m_material) {
    m_material->SetTextureFilteringModes(0, kFilterPoint, kFilterPoint, kFilterNone);
    // Taps past the texture's edge repeat its border texels instead of wrapping to the other side.
    m_material->SetTextureAddressingModes(0, kAddressClamp, kAddressClamp, kAddressClamp);
    MaterialRenderState& state = m_material->GetRenderState();
    state.zEnable = false;
    state.zWrites = false;
    state.alphaBlend = false;
    m_material->UpdateTransparency();
    SetPixelShader(kPixelShader);
  }
  SetRadius(2.0f);
}

GaussianBlur_c::~GaussianBlur_c() {
  if (m_material) m_material->Release();
}

void GaussianBlur_c::SetPixelShader(const char* path) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!m_material || !factory) return;
  ShaderProgram_c* program = factory->GetShaderProgram(kVertexShader, path);
  m_material->SetShaderProgram(program, 0);
  // Gives back the reference obtained from the factory; the material has already been handed the
  // program.
  if (program) program->Release();
}

void GaussianBlur_c::SetRadius(float radius) {
  // exp(-0.5 i^2 / r^2) tends to 0 for every i but the centre as r falls to
  // 0; the limit is taken for r <= 0 instead of dividing by it.
  if (!(radius > 0.0f)) {
    m_weights[0] = m_weights[1] = m_weights[2] = 0.0f;
    m_weights[3] = 1.0f;
    return;
  }
  float w[4];
  for (int i = 0; i < 4; ++i) {
    const float distance = static_cast<float>(i);
    w[i] = std::exp(-0.5f * distance * distance / (radius * radius));
  }
  // The three outer weights count twice, as each serves both sides. Radius 2 gives 1, 0.882, 0.607
  // and 0.325 with sum 4.627, so the centre gets about 0.216 and the outermost tap 0.070.
  const float sum = w[0] + 2.0f * (w[1] + w[2] + w[3]);
  for (int i = 0; i < 4; ++i) m_weights[3 - i] = w[i] / sum;
}

void GaussianBlur_c::Blur(const RenderTargetRegion_s& source,
                          const RenderTargetRegion_s& destination, bool vertical) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  // All early exits come before PushMarker, so each marker pushed is also popped.
  if (!render || !m_material || !source.target || !destination.target) return;
  render->PushMarker(vertical ? "Vertical blur" : "Horizontal blur");
  destination.Bind(0);
  m_material->SetTexture(0, source.GetTexture());
  m_material->Bind(0);
  render->BindProgramVertexConstants(-1, 0);
  render->BindProgramPixelConstants(-1, 0);
  // The program is fetched after the material is bound, so that the parameters go to the one this
  // pass draws with.
  if (const ShaderProgram_c* program = render->GetShaderProgram()) {
    const float weights[4] = {m_weights[0], m_weights[1], m_weights[2], m_weights[3]};
    setParameter(program, "blurWeights", weights);
    // Texel size comes from the whole target, not the region, because the quad's coordinates span
    // the texture. A 256-pixel width gives 1/256, and the first offset is 3/256.
    const float tu = texelSize(source.target->GetWidth());
    const float tv = texelSize(source.target->GetHeight());
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Offsets run from distance 3 to the centre, the order in which the weights are stored;
    // changing one order alone would mismatch them.
    const float across[4] = {3.0f * tu, 2.0f * tu, tu, 0.0f};
    const float down[4] = {3.0f * tv, 2.0f * tv, tv, 0.0f};
    setParameter(program, "blurOffsetsU", vertical ? none : across);
    setParameter(program, "blurOffsetsV", vertical ? down : none);
  }
  render->DrawFullScreenQuad(source.uvLeft, source.uvTop, source.uvRight, source.uvBottom);
  // Leaves the source unbound, so a later pass can render into it without it still being bound for
  // reading.
  render->BindTexture(0, nullptr);
  render->PopMarker();
}

void GaussianBlur_c::BlurTwoPass(const RenderTargetRegion_s& a, const RenderTargetRegion_s& b,
                                 const RenderTargetRegion_s& c) {
  // The first pass must fill b before the second reads it. By the time c is written, a is no
  // longer needed.
  Blur(a, b, false);
  Blur(b, c, true);
}

}  // namespace qvl
