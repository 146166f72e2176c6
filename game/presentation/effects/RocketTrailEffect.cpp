/*
 * Draws a rocket's smoke as puffs strung along the straight line from launch to head. Update
 * copies the line from the trail carrier through Follow, deals with times before the head's last
 * move or the launch, and otherwise has Rebuild remake the puffs. Rebuild reports whether any puff
 * is still alive, and Update releases the effect once none is and the least life has passed.
 */
#include "game/presentation/effects/RocketTrailEffect.h"

#include <algorithm>

#include "engine/core/math/Random.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WorldLookups.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/EffectQuads.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/units/ShotTrail.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

RocketTrailEffect_c::RocketTrailEffect_c(std::int32_t seed, const qvl::Vector3_s& launch,
                                         float launchTime, const qvl::Vector3_s& head,
                                         float headTime)
    : m_seed(seed), m_launch(launch), m_launchTime(launchTime), m_head(head), m_headTime(headTime) {
  m_declaration = effectVertexDeclaration();
  m_material = qvl::VisualEffects_c::FindMaterial("RocketTrail");
  if (m_material != nullptr) {
    EffectMaterialStates_s states;
    states.cull = kEffectCullNone;
    states.alphaBlend = 1;
    states.source = kEffectBlendSrcAlpha;
    // Adds the smoke's light to what is behind it, weighted by alpha; the colour mask keeps the
    // writes to red, green and blue.
    states.dest = kEffectBlendOne;
    states.sourceAlpha = kEffectBlendZero;
    states.destAlpha = kEffectBlendZero;
    states.depthWrites = 0;
    states.colourMask = kEffectColourMaskRgb;
    applyEffectMaterialStates(*m_material, states);
  }
}

RocketTrailEffect_c::~RocketTrailEffect_c() { qvl::releaseAndClear(m_declaration); }

void RocketTrailEffect_c::Follow() {
  const auto* carrier = dynamic_cast<const ShotTrail*>(findWorldObjectInCurrentWorld(m_seed));
  // With the carrier gone, the last copied line stays, so the smoke can fade out where it was.
  if (carrier == nullptr) return;
  m_launch = carrier->getStartPoint();
  m_launchTime = carrier->getStartTime();
  m_head = carrier->getEndPoint();
  m_headTime = carrier->getEndTime();
}

void RocketTrailEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs() / 1000.0f;
  Follow();
  // Gone back before the head's last move: the carrier there shows it now.
  if (now < m_headTime) {
    setEffectVisible(*this, false);
    Release();
    return;
  }
  // Not yet under way: hidden but kept, unlike the case above.
  if (m_launchTime >= now) {
    setEffectVisible(*this, false);
    return;
  }
  setEffectVisible(*this, true);
  const bool left = Rebuild(now);
  // The least life matters early on, when the line may still be too short to hold a puff.
  if (!left && now - m_launchTime >= kLeastLifeSeconds) Release();
}

bool RocketTrailEffect_c::Rebuild(float now) {
  m_puffs = 0;
  bool left = false;
  m_mesh.Begin(true);
  m_mesh.SetVertexDeclaration(m_declaration, false);
  m_mesh.SetMaterial(m_material);
  const qvl::Vector3_s line = effectSub(m_head, m_launch);
  const float length = effectLength(line);
  const qvl::Vector3_s direction = effectNormalised(line);
  qvl::Random_c random(static_cast<std::uint32_t>(m_seed), 0);
  const EffectCamera_s camera = effectCamera();
  // A puff's age is the time since the head's last move plus its share of the flight. Launched at
  // 1 s with the head at 100 units at 3 s, the point at 25 units is 1 + 2 * 0.75 = 2.5 s old at 4
  // s.
  const float flight = m_headTime - m_launchTime;
  for (float d = 0.0f; d < length;) {
    // All five numbers are drawn before any test, in a fixed order, so a faded puff does not shift
    // the numbers of those after it and a longer line only adds puffs at its end.
    const float step = random.NextFloatBetween(10.0f, 20.0f);
    const float lifetime = random.NextFloatBetween(2.0f, 3.5f);
    const float size = random.NextFloatBetween(5.0f, 12.0f);
    const float rise = random.NextFloatBetween(2.5f, 7.0f);
    const float spin = random.NextFloatBetween(-0.2f, 0.2f);
    d += step;
    if (d >= length) break;
    // The time since the rocket passed this point.
    const float age = std::max(0.0f, now - m_headTime) + flight * (1.0f - d / length);
    if (age < 0.0f || age > lifetime) continue;
    left = true;
    // Full size comes after a twentieth of the lifetime, and alpha falls over the last quarter:
    // with 2 s to live, a puff is grown at 0.1 s, starts fading at 1.5 s and is at half alpha at
    // 1.75 s.
    const float grow = std::min(1.0f, 20.0f * age / lifetime);
    const float colour[4] = {1.0f, 1.0f, 1.0f, std::min(1.0f, 4.0f * (lifetime - age) / lifetime)};
    const qvl::Vector3_s centre =
        effectAdd(effectAdd(m_launch, effectScale(direction, d)), {0.0f, rise * age, 0.0f});
    if (addFacingQuad(m_mesh, camera, centre, size * grow, age * spin * kTwoPi, 0.0f, 0.0f, 1.0f,
                      1.0f, colour)) {
      // Puffs run from launch to head, so the first one drawn is the oldest and the last the
      // youngest.
      if (m_puffs == 0) m_firstAge = age;
      m_lastAge = age;
      ++m_puffs;
    }
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
  return left;
}

void RocketTrailEffect_c::OnRelease() {
  setEffectVisible(*this, false);
  Kill();
}
