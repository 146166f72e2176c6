/*
 * Draws two layers of smoke along a thrown object's path by rebuilding one mesh per frame. Update
 * first refreshes the effect's own copy of the path through Follow, then emits thick and thin
 * puffs from a single generator, with PathEmitter_c turning each puff's age into a place on that
 * copy. The copy is what lets the smoke outlast the trail object it came from.
 */
#include "game/presentation/effects/GrenadeTrailEffect.h"

#include <cmath>

#include "engine/core/math/Random.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/encounter/WorldLookups.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/PuffEmitter.h"

namespace {

// A short thick plume near the throw, then thin smoke along the whole path.
constexpr PuffParameters_s kThickPuffs{1.0f, 5.0f, 7.0f, 12.0f, 5.5f, 8.0f,
                                       -0.1f, 0.0f, 1.5f, 0.16f, 0.16f};
constexpr PuffParameters_s kThinPuffs{1.0f, 5.0f, 4.2f, 7.2f, 5.5f, 8.0f,
                                      -0.1f, 0.0f, 5.0f, 0.16f, 5.0f};

// A puff is born where the thrown object was when the puff was born.
class PathEmitter_c : public PuffEmitter_c {
 public:
  PathEmitter_c(const ThrownObjectTrail& path, float nowMs, qvl::GeneratedMesh_c& mesh)
      : m_path(path), m_nowMs(nowMs), m_mesh(mesh) {}
  bool GetPuffPosition(qvl::Random_c& /*random*/, float puffAge, qvl::Vector3_s& out) override {
    float at[3];
    // Ages come in seconds and the path is sampled in milliseconds; an age of 0.2504 s is rounded
    // up to 251 ms, so the sample is not taken later than the birth.
    m_path.sample(m_nowMs - std::ceil(puffAge * 1000.0f), at);
    out = {at[0], at[1], at[2]};
    const qvl::Vector4_s bound{at[0], at[1], at[2], 1.0f};
    m_mesh.AddBoundsPoints(&bound, 1);
    return true;
  }

 private:
  const ThrownObjectTrail& m_path;
  float m_nowMs;
  qvl::GeneratedMesh_c& m_mesh;
};

}  // namespace

GrenadeTrailEffect_c::GrenadeTrailEffect_c(const ThrownObjectTrail& trail) : m_seed(trail.getId()) {
  m_path.setLaunchTime(trail.getLaunchTime());
  for (const ThrownObjectKeyframe& keyframe : trail.getKeyframes()) m_path.addKeyframe(keyframe);
}

void GrenadeTrailEffect_c::Follow(float nowMs) {
  const auto* carrier = dynamic_cast<const ThrownObjectTrail*>(findWorldObjectInCurrentWorld(m_seed));
  if (carrier == nullptr) return;
  m_path.clearKeyframes();
  m_path.setLaunchTime(carrier->getLaunchTime());
  for (const ThrownObjectKeyframe& keyframe : carrier->getKeyframes()) m_path.addKeyframe(keyframe);
  // Set only when the carrier was found, so now can fall below it only on a frame without a
  // carrier.
  m_lastSeenMs = nowMs;
}

void GrenadeTrailEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  Follow(now);
  // Gone back before the carrier was last seen: a new one shows it now.
  if (now < m_lastSeenMs) {
    setEffectVisible(*this, false);
    Release();
    return;
  }
  const float x = (now - m_path.getLaunchTime()) / 1000.0f;
  m_mesh.Begin(true);
  // The same seed every frame repeats the same numbers. Thick draws before thin from this one
  // generator, so swapping the two calls would change both layers.
  qvl::Random_c random(static_cast<std::uint32_t>(m_seed), 0);
  PathEmitter_c emitter(m_path, now, m_mesh);
  m_thick.Emit(m_mesh, random.NextIntBetween(10, 20), random, kThickPuffs, emitter, x);
  m_thin.Emit(m_mesh, 60, random, kThinPuffs, emitter, x);
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
  setEffectVisible(*this, x >= 0.0f);
  if (x > kLifeSeconds) Release();
}
