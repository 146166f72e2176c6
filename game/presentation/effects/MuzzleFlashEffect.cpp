/*
 * Shows a short flash and light at the muzzle of a shot. Update finds the muzzle through m_muzzle,
 * makes the light on the first frame that has one, and lets Rebuild remake the quads; only then
 * does it set the visibility and, from that, the light's strength. Release is called once the life
 * is over or when the muzzle cannot be found.
 */
#include "game/presentation/effects/MuzzleFlashEffect.h"

#include <cmath>

#include "engine/components/Object.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/EffectQuads.h"
#include "game/presentation/effects/GameEffect.h"

namespace {

constexpr float kFlashColour[4] = {0.3f, 0.3f, 1.0f, 0.7f};
constexpr float kStarHalfSize = 18.0f;

}  // namespace

MuzzleFlashEffect_c::MuzzleFlashEffect_c(std::int32_t shooterId, const qvl::Vector3_s& direction,
                                         float startTime)
    : m_muzzle(shooterId), m_direction(direction), m_startTime(startTime) {
  m_declaration = effectVertexDeclaration();
  m_material = qvl::VisualEffects_c::FindMaterial("MuzzleFlash");
  if (m_material != nullptr) {
    EffectMaterialStates_s states;
    states.alphaBlend = 1;
    states.source = kEffectBlendSrcAlpha;
    states.dest = kEffectBlendInvSrcAlpha;
    states.sourceAlpha = kEffectBlendSrcAlpha;
    states.destAlpha = kEffectBlendInvSrcAlpha;
    states.depthWrites = 0;
    states.cull = kEffectCullNone;
    applyEffectMaterialStates(*m_material, states);
  }
}

MuzzleFlashEffect_c::~MuzzleFlashEffect_c() { qvl::releaseAndClear(m_declaration); }

std::int32_t MuzzleFlashEffect_c::VariantAt(float nowMs) {
  // One step lasts 1 / 0.033, about 30.3 ms: at 1010 ms the product is 33.33, cut to 33, giving
  // look 0; at 1040 ms it is 34.32, cut to 34, giving look 1.
  return static_cast<std::int32_t>(nowMs * 0.033f) % 3;
}

void MuzzleFlashEffect_c::Update(float dt) {
  TimedEffect_c::Update(dt);
  qvl::Vector3_s muzzle;
  if (!m_muzzle.Find(muzzle)) {
    Release();
    return;
  }
  // Made once: m_muzzle keeps its first answer, so the light needs no moving on later frames.
  if (m_lightObject == nullptr) {
    m_lightObject = std::make_unique<qvl::Object_c>();
    m_light = static_cast<qvl::PointLight_c*>(
        m_lightObject->AddComponent(qvl::PointLightingComponentPool_c::Instance().GetTypeId()));
    if (m_light != nullptr) {
      m_light->SetPosition(effectAdd(muzzle, effectScale(m_direction, 0.15f)));
      m_light->colour[0] = 1.0f;
      m_light->colour[1] = 1.0f;
      m_light->colour[2] = 0.8f;
      m_light->innerRadius = 10.0f;
      m_light->radius = 60.0f;
      m_light->falloffScale = 0.02f;
    }
  }
  const float now = effectNowMs();
  // Rebuild hides the effect, so the visibility must be set after it.
  Rebuild(now);
  setEffectVisible(*this, m_startTime <= now);
  const float elapsed = now - m_startTime;
  if (elapsed > kLifeMs) setEffectVisible(*this, false);
  // Fades in a straight line: 50 ms after the shot the strength is 1 - 50 / 150, about 0.67. A
  // hidden effect gets 0, which also covers the time before the shot.
  if (m_light != nullptr)
    m_light->colour[3] = isEffectVisible(*this) ? 1.0f - elapsed / kLifeMs : 0.0f;
  if (elapsed > kLifeMs) Release();
}

void MuzzleFlashEffect_c::Rebuild(float nowMs) {
  setEffectVisible(*this, false);
  m_quads = 0;
  m_mesh.Begin(true);
  qvl::Vector3_s muzzle;
  if (m_muzzle.Find(muzzle)) {
    m_mesh.SetMaterial(m_material);
    m_mesh.SetVertexDeclaration(m_declaration, false);
    // The looks sit side by side in quarter-wide cells: look 2 gives u0 = 0.5, so the flame uses
    // 0.5 to 0.75 and the stars 0.75 to 1. A fourth look would push the stars past the edge.
    const float u0 = 0.25f * static_cast<float>(VariantAt(nowMs));
    const EffectCamera_s camera = effectCamera();
    const qvl::Vector3_s& d = m_direction;
    const qvl::Vector3_s toCamera = effectNormalised(effectSub(camera.position, muzzle));
    // Square to both the shot and the view, so the flame's flat side turns toward the camera while
    // its length stays on the shot.
    const qvl::Vector3_s side = effectNormalised(effectCross(toCamera, d));
    // The flame, from a little behind the muzzle to 30 ahead of it.
    const qvl::Vector3_s back = effectSub(muzzle, effectScale(d, 4.5f));
    // Counted from back, so the far end lies 30 - 4.5 = 25.5 units beyond the muzzle.
    const qvl::Vector3_s ahead = effectScale(d, 30.0f);
    const qvl::Vector3_s across = effectScale(side, 12.6f);
    const qvl::Vector3_s flame[4] = {effectAdd(back, across), effectAdd(effectAdd(back, ahead), across),
                                     effectSub(effectAdd(back, ahead), across), effectSub(back, across)};
    const float flameUv[4][2] = {{u0, 0.0f}, {u0 + 0.25f, 0.0f}, {u0 + 0.25f, 0.25f}, {u0, 0.25f}};
    m_quads += addEffectQuad(m_mesh, flame, flameUv, kFlashColour) ? 1 : 0;
    // Three upright stars round the muzzle: across the shot and half way
    // between across and along on either side.
    const qvl::Vector3_s perp = effectNormalised({-d.z, 0.0f, d.x});
    // For a level shot d = (1, 0, 0), perp is (0, 0, 1) and the other axes are (0.707, 0, 0.707)
    // and (0.707, 0, -0.707); the factor brings the sums back to length 1.
    const qvl::Vector3_s axes[3] = {perp, effectScale(effectAdd(perp, d), 0.707f),
                                    effectScale(effectSub(d, perp), 0.707f)};
    const qvl::Vector3_s up{0.0f, kStarHalfSize, 0.0f};
    const float starUv[4][2] = {
        {u0 + 0.25f, 0.25f}, {u0 + 0.5f, 0.25f}, {u0 + 0.5f, 0.5f}, {u0 + 0.25f, 0.5f}};
    for (const qvl::Vector3_s& axis : axes) {
      const qvl::Vector3_s reach = effectScale(axis, kStarHalfSize);
      const qvl::Vector3_s star[4] = {effectAdd(effectSub(muzzle, reach), up),
                                      effectAdd(effectAdd(muzzle, reach), up),
                                      effectSub(effectAdd(muzzle, reach), up),
                                      effectSub(effectSub(muzzle, reach), up)};
      m_quads += addEffectQuad(m_mesh, star, starUv, kFlashColour) ? 1 : 0;
    }
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}

void MuzzleFlashEffect_c::OnRelease() {
  setEffectVisible(*this, false);
  Kill();
}
