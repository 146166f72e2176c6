/*
 * Setup gives the effect its own mesh, cap and transform, and MakePasses then swaps the
 * renderable's draw items for body, overlay and plasma items with private material copies. Update
 * takes the match time and calls Animate, which writes the alphas, the overlay's depth test and
 * the squashed transform. Since the picture depends on the time since the cut and not on dt, a
 * jump of the clock shows the right stage at once. Setup needs the renderable, so it has to follow
 * the spawn.
 */
#include "game/presentation/walls/WallEndCapEffect.h"

#include <algorithm>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/SectionCapMesh.h"
#include "engine/graphics/SliceMesh.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"

namespace {

constexpr const char* kPlasmaTexture = "Meshes/WallPanels/Plasma.dds";
constexpr std::uint32_t kAllLayers = 0xF0000000u;
constexpr std::uint32_t kReceivesShadowsFlag = 1u << 4;

// The caller gets one reference, later dropped through releaseAll. Copies are needed because
// Animate rewrites the alpha, which would otherwise alter the source material too.
qvl::Material_c* copyOf(const qvl::Material_c& source) {
  auto* copy = new qvl::Material_c();
  copy->AddRef();
  copy->CopyFrom(source);
  return copy;
}

void releaseAll(std::vector<qvl::Material_c*>& materials) {
  for (qvl::Material_c*& material : materials) qvl::releaseAndClear(material);
  materials.clear();
}

float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

}  // namespace

WallEndCapEffect_c::WallEndCapEffect_c(float time) : m_time(time) {}

WallEndCapEffect_c::~WallEndCapEffect_c() {
  // The draw items point at the pass materials, which go with the effect.
  if (qvl::RenderableComponent_c* renderable = GetRenderable()) renderable->ClearDrawItems();
  releaseAll(m_body);
  releaseAll(m_overlay);
  releaseAll(m_plasma);
  qvl::releaseAndClear(m_plasmaTexture);
  qvl::releaseAndClear(m_cap);
  qvl::releaseAndClear(m_kept);
}

// The effect holds either a newly sliced mesh or an added reference, so the caller may release its
// own mesh straight afterwards, as SlicePieces does.
bool WallEndCapEffect_c::Setup(qvl::Mesh_c* mesh, const qvl::Matrix44_s& world,
                               const qvl::SlicePlane_s* plane) {
  qvl::RenderableComponent_c* renderable = GetRenderable();
  if (!mesh || !renderable) {
    Release();
    return false;
  }
  m_world = world;
  if (plane) {
    // The part beyond the plane is what stays of the effect's copy.
    const qvl::SlicePlane_s removed{-plane->a, -plane->b, -plane->c, -plane->d};
    qvl::SectionCapBuilder_c outline;
    outline.Init(removed, kCutterTolerance);
    // Slicing keeps the side where the plane gives a negative value, hence the negated terms. For
    // the plane x - 6, a point at 8 gives -2 once negated and stays.
    m_kept = qvl::SliceMesh(mesh, {removed, &outline});
    if (!m_kept) {
      Release();
      return false;
    }
    qvl::Vector_c<qvl::Vector3_s> points;
    m_cap = qvl::BuildCapMesh({kCapTextureScale, qvl::VisualEffects_c::FindMaterial("WallEndCap"), nullptr},
                              outline, points);
  } else {
    m_kept = mesh;
    m_kept->AddRef();
  }
  // Without an owner m_transform stays null, and the part fades without sinking.
  if (qvl::Object_c* owner = renderable->GetOwner()) {
    m_transform = static_cast<qvl::TransformComponent_c*>(
        owner->AddComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId()));
    owner->InitialiseComponents();
  }
  if (m_transform) m_transform->SetWorldMatrix(world);
  renderable->AddDrawItems(m_kept->GetDrawItems(), false, kAllLayers);
  if (m_cap) renderable->AddDrawItems(m_cap->GetDrawItems(), false, kAllLayers);
  // MakePasses rewrites the draw items just added, so they must be in place; Animate then replaces
  // the alphas copied from the source materials.
  MakePasses();
  Animate(effectNowMs());
  return true;
}

void WallEndCapEffect_c::MakePasses() {
  qvl::RenderableComponent_c* renderable = GetRenderable();
  if (qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface())
    m_plasmaTexture = resources->LoadTexture(kPlasmaTexture, true);
  qvl::Vector_c<qvl::DrawItem_c> items = renderable->GetDrawItems();
  qvl::Vector_c<qvl::DrawItem_c> passes;
  for (qvl::DrawItem_c item : items) {
    item.transform = m_transform;
    // Such an item is kept as a single pass with its own material, so Animate does not fade it.
    if ((item.flags & qvl::DrawItem_c::kFlagsNeverLit) || !item.material) {
      passes.PushBack(item);
      continue;
    }
    const qvl::Material_c& source = *item.material;
    qvl::Material_c* body = copyOf(source);
    qvl::MaterialRenderState& bodyState = body->GetRenderState();
    // The body goes in ahead of the other two, which test for depth equal to what it wrote. Its
    // colour is held back by zero alpha on a transparent material and by an empty colour mask on
    // an opaque one.
    bodyState.zEnable = bodyState.zWrites = true;
    if (bodyState.transparent)
      bodyState.diffuseColour[3] = 0.0f;
    else
      bodyState.colourMask = 0;
    m_body.push_back(body);
    item.material = body;
    passes.PushBack(item);

    qvl::Material_c* overlay = copyOf(source);
    qvl::MaterialRenderState& overlayState = overlay->GetRenderState();
    overlayState.zEnable = true;
    overlayState.zWrites = false;
    overlayState.zCompare = qvl::kCompareModeEqual;
    m_overlay.push_back(overlay);
    item.material = overlay;
    passes.PushBack(item);

    qvl::Material_c* plasma = copyOf(source);
    plasma->SetTexture(0, m_plasmaTexture);
    plasma->SetTextureAddressingModes(0, qvl::kAddressWrap, qvl::kAddressWrap, qvl::kAddressWrap);
    qvl::MaterialRenderState& plasmaState = plasma->GetRenderState();
    plasmaState.alphaBlend = true;
    plasma->SetBlendModes(qvl::kBlendModeSrcAlpha, qvl::kBlendModeInvSrcAlpha, qvl::kBlendModeZero,
                          qvl::kBlendModeOne);
    plasmaState.zCompare = qvl::kCompareModeEqual;
    plasmaState.zWrites = false;
    plasmaState.zEnable = true;
    plasma->SelectFeatureShaders(false);
    m_plasma.push_back(plasma);
    item.material = plasma;
    // The shadow flag is set or cleared to match the plasma's state, while the point-light flag is
    // added where wanted but not taken away.
    item.flags = plasmaState.receivesShadows ? item.flags | kReceivesShadowsFlag
                                             : item.flags & ~kReceivesShadowsFlag;
    if (plasmaState.receivesPointLights) item.flags |= qvl::DrawItem_c::kFlagPointLit;
    passes.PushBack(item);
  }
  renderable->ClearDrawItems();
  renderable->AddDrawItems(passes, false, kAllLayers);
}

void WallEndCapEffect_c::Animate(float now) {
  const float t = now - m_time;
  const float f = clamp01(t / 500.0f);
  const float c = clamp01((t - 500.0f) / 1299.5f);
  const float g = 1.0f - c;
  const float fade = g * g;
  for (qvl::Material_c* overlay : m_overlay) {
    overlay->GetRenderState().diffuseColour[3] = fade;
    // fade is exactly 1 up to 500 ms, as c is clamped to 0 until then.
    overlay->GetRenderState().zCompare = fade >= 1.0f ? qvl::kCompareModeLessEqual : qvl::kCompareModeEqual;
  }
  for (qvl::Material_c* plasma : m_plasma) plasma->GetRenderState().diffuseColour[3] = fade * f;
  if (m_transform) {
    // The vertical scale applies in the piece's own space, before its
    // placement.
    qvl::Matrix44_s sink;
    sink.m[1][1] = g;
    m_transform->SetWorldMatrix(qvl::multiplyMatrix44(sink, m_world));
  }
}

void WallEndCapEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  Animate(now);
  setEffectVisible(*this, true);
  // An age of exactly 1800 ms is still drawn.
  if (m_time > now || now - m_time > kLifeMs) {
    setEffectVisible(*this, false);
    Release();
  }
}
