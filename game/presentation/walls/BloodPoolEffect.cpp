/*
 * Draws the blood pools that spread on the floor under a unit once its death time has passed,
 * building the whole mesh anew on each shown update. No pool is stored: Rebuild seeds its random
 * numbers with the unit's id, so each rebuild draws the same numbers and the elapsed time alone
 * makes the pools appear, fade in and grow. This works only while the numbers are drawn in the
 * same order and count every time.
 */
#include "game/presentation/walls/BloodPoolEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Random.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WorldLookups.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/EffectQuads.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/units/Player.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// One kind of pool. The pivot is the point of the unit square that lies over the bone and about
// which the quad turns; the sizes bound the quad's side length; one of the three bones is picked
// for each pool.
struct PoolRow_s {
  const char* material;
  float pivotX, pivotZ;
  float sizeMin, sizeMax;
  const char* bones[3];
};

constexpr PoolRow_s kPoolRows[BloodPoolEffect_c::kRows] = {
    {"BloodPool1", 0.1f, 0.9f, 15.0f, 25.0f, {"Bip001 Neck", "Bip001 L Hand", "Bip001 R Hand"}},
    {"BloodPool2", 0.5f, 0.2f, 15.0f, 25.0f, {"Bip001 Neck", "Bip001 L Calf", "Bip001 R Calf"}},
    {"BloodPool3", 0.1f, 0.1f, 15.0f, 25.0f, {"Bip001 Neck", "Bip001 L Foot", "Bip001 R Foot"}},
    {"BloodPool4", 0.5f, 0.5f, 20.0f, 40.0f, {"Bip001 Pelvis", "Bip001 Spine2", "Bip001 Head"}},
};

// The rows of the first pools, and the row and offsets of the three large
// ones that spread last.
constexpr int kSmallRows = 3;
constexpr int kLargeRow = 3;
// In seconds, added to a random delay of 0 to 1.5, so the first large pool starts between 1.2 and
// 2.7 seconds after the death.
constexpr float kLargeOffsets[3] = {1.2f, 1.5f, 1.8f};
constexpr float kPoolHeight = 0.1f;
// Pools lie on the floor: drawn after the zones and view cones on it and
// before what rises from it (the smoke of the hits, the glows, the plans).
constexpr std::uint32_t kSortKey = 0x7FFD;

qvl::Material_c* setUp(const char* name) {
  qvl::Material_c* material = qvl::VisualEffects_c::FindMaterial(name);
  if (material == nullptr) return nullptr;
  EffectMaterialStates_s states;
  states.cull = kEffectCullNone;
  states.alphaBlend = 1;
  states.source = kEffectBlendSrcAlpha;
  states.dest = kEffectBlendInvSrcAlpha;
  states.sourceAlpha = kEffectBlendZero;
  states.destAlpha = kEffectBlendZero;
  // The pools overlap at one height, so they write no depth for one another to be tested against.
  states.depthWrites = 0;
  states.colourMask = kEffectColourMaskRgb;
  applyEffectMaterialStates(*material, states);
  return material;
}

}  // namespace

BloodPoolEffect_c::BloodPoolEffect_c(std::int32_t unitId, float deathTime)
    : m_unitId(unitId), m_deathTime(deathTime) {
  // Held for the effect's whole life and released in the destructor.
  m_declaration = effectVertexDeclaration();
  for (int row = 0; row < kRows; ++row) m_materials[row] = setUp(kPoolRows[row].material);
}

BloodPoolEffect_c::~BloodPoolEffect_c() { qvl::releaseAndClear(m_declaration); }

void BloodPoolEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  // When the clock stands at or before the death time, as after a jump back, the effect is hidden
  // and the mesh is not rebuilt.
  const bool shown = m_deathTime < now;
  if (shown) Rebuild(now);
  setEffectVisible(*this, shown);
}

void BloodPoolEffect_c::Rebuild(float nowMs) {
  m_poolsDrawn = 0;
  m_mesh.Begin(true);
  m_mesh.SetVertexDeclaration(m_declaration, false);
  m_mesh.SetSortKey(kSortKey);
  qvl::Random_c random(static_cast<std::uint32_t>(m_unitId), 0);
  const float t = std::max(0.0f, (nowMs - m_deathTime) / 1000.0f);
  float colour[3] = {0.1f, 0.0f, 0.0f};
  // Whole-number division: a draw of 7 gives 3 pairs, as 6 does.
  const std::int32_t pairs = random.NextIntBetween(6, 10) / 2;
  for (std::int32_t i = 0; i < pairs; ++i) {
    // The row is drawn before AddPool draws its own numbers. The first pool of a pair has its full
    // size at once; the second, with an offset of 0.5, starts smaller and grows.
    AddPool(random, random.NextIntBetween(0, kSmallRows), 0.0f, t, colour);
    AddPool(random, random.NextIntBetween(0, kSmallRows), 0.5f, t, colour);
  }
  for (float offset : kLargeOffsets) AddPool(random, kLargeRow, offset, t, colour);
  // The unit's own colour, only while it is in the world: without it no
  // numbers are drawn for these pools.
  const auto* unit = dynamic_cast<const Player*>(findUnitInCurrentWorld(m_unitId));
  const PresentedMatch* match = PresentedMatch::current();
  // These pools come last, so leaving them out does not shift the numbers of the pools above.
  // Without a match they are still drawn, in the dark red.
  if (unit != nullptr) {
    if (match != nullptr) {
      const Colour4 c = match->getUnitColour(*unit);
      colour[0] = c.r;
      colour[1] = c.g;
      colour[2] = c.b;
    }
    const std::int32_t more = random.NextIntBetween(2, 4);
    for (std::int32_t i = 0; i < more; ++i)
      AddPool(random, random.NextIntBetween(0, kSmallRows), 0.0f, t, colour);
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}

void BloodPoolEffect_c::AddPool(qvl::Random_c& random, int row, float offset, float t,
                                const float colour[3]) {
  const PoolRow_s& pool = kPoolRows[row];
  // All five numbers are drawn before the first return. If a pool that has not started left
  // earlier, the pools after it would get other numbers, and would jump when it starts.
  const float duration = random.NextFloatBetween(3.0f, 4.0f);
  const float angle = random.NextFloatBetween(0.0f, kTwoPi);
  const float size = random.NextFloatBetween(pool.sizeMin, pool.sizeMax);
  const float delay = random.NextFloatBetween(0.0f, 1.5f) + offset;
  const std::int32_t bone = random.NextIntBetween(0, 3);
  // Progress in units of the duration, not capped at 1: with a delay of 1, a duration of 4 and t
  // at 7 it is 1.5. Below 0 the pool has not started.
  const float p = (t - delay) / duration;
  if (p < 0.0f) return;
  m_mesh.SetMaterial(m_materials[row]);
  qvl::Vector3_s at;
  // The time passed is the pool's own delay and not t, so the request is the same on each rebuild.
  // A pool without a bone point is not drawn.
  if (!m_bones.getBonePoint(delay, pool.bones[bone], m_unitId, at)) return;
  // A pool with an offset stays at 0.8 of its size until p reaches 1.6 and is full at 2; with a
  // duration of 3 that is 4.8 and 6 seconds after its start.
  const float scale = offset == 0.0f ? size : size * std::min(1.0f, std::max(0.8f, p * 0.5f));
  const float c = std::cos(angle), s = std::sin(angle);
  const float square[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  qvl::Vector3_s corners[4];
  float uv[4][2];
  for (int i = 0; i < 4; ++i) {
    // Moved by the pivot, scaled, turned about the vertical axis, then
    // placed on the floor under the bone.
    const float x = (square[i][0] - pool.pivotX) * scale;
    const float z = (square[i][1] - pool.pivotZ) * scale;
    // The bone gives only x and z; the height is the same for all pools. With pivot 0.5, scale 20
    // and angle 0, the first corner lies 10 below the bone's point in both x and z.
    corners[i] = {at.x + x * c + z * s, kPoolHeight, at.z - x * s + z * c};
    uv[i][0] = square[i][0];
    uv[i][1] = square[i][1];
  }
  // Alpha rises from 0 to 1 over the first half of the duration, then stays: p at 0.25 gives 0.5,
  // and from 0.5 on it gives 1.
  const float rgba[4] = {colour[0], colour[1], colour[2], 2.0f * std::clamp(p, 0.0f, 0.5f)};
  if (addEffectQuad(m_mesh, corners, uv, rgba)) ++m_poolsDrawn;
}

void BloodPoolEffect_c::OnRelease() {
  // Nothing fades out on release: the effect is hidden and killed in the same call.
  setEffectVisible(*this, false);
  Kill();
}
