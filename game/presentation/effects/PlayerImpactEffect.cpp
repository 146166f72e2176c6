/*
 * Draws a hit on a unit: animated rings, sparks on the body and smoke, all in one mesh made anew
 * each frame. Update takes the match time, calls Rebuild, and then sets the visibility, which
 * Rebuild has cleared. Rebuild looks for the spine first; with it, a hit of the fighting kind goes
 * through DrawRingsAndSparks, and after that every kind emits smoke placed by BodyEmitter_c. Both
 * parts start their own generator from the unit's id, so no random number carries over from an
 * earlier frame.
 */
#include "game/presentation/effects/PlayerImpactEffect.h"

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
#include "game/presentation/effects/PuffEmitter.h"
#include "game/units/Player.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kRingLimit = 6.0f;
constexpr const char* kSpine = "Bip001 Spine2";

// Two bones of the unit; a spark lies at its own fraction of the way between them.
struct BonePair_s {
  const char* first;
  const char* second;
};

// Where the sparks land on the body.
constexpr BonePair_s kSparkBones[9] = {
    {"Bip001 L Calf", "Bip001 L Foot"}, {"Bip001 R Calf", "Bip001 R Foot"},
    {"Bip001 Neck", "Bip001 L Hand"},   {"Bip001 Neck", "Bip001 R Hand"},
    {"Bip001 Pelvis", "Bip001 L Calf"}, {"Bip001 Pelvis", "Bip001 R Calf"},
    {"Bip001 Neck", "Bip001 Head"},     {"Bip001 Neck", "Bip001 Pelvis"},
    {"Bip001 Neck", "Bip001 Pelvis"},
};

constexpr PuffParameters_s kSmokePuffs{1.0f, 5.0f, 7.0f, 12.0f, 5.5f, 8.0f,
                                       -0.1f, 0.0f, 4.5f, 0.0f, 2.5f};

// Smoke is born on the body where it was when the puff was: a point between
// the neck and a point between the feet.
class BodyEmitter_c : public PuffEmitter_c {
 public:
  BodyEmitter_c(BonePointCache& bones, std::int32_t unitId, float nowMs)
      : m_bones(bones), m_unitId(unitId), m_nowMs(nowMs) {}
  bool GetPuffPosition(qvl::Random_c& random, float puffAge, qvl::Vector3_s& out) override {
    // Both numbers are drawn before a missing bone can end the call, so a failed puff uses up as
    // many as a successful one.
    const float alongBody = random.NextFloatBetween(0.0f, 1.0f);
    const float betweenFeet = random.NextFloatBetween(0.0f, 1.0f);
    // Seconds to whole milliseconds, rounded up: a puff 0.2504 s old looks up the bones 251 ms
    // ago.
    const float born = m_nowMs - std::ceil(puffAge * 1000.0f);
    qvl::Vector3_s neck, feet;
    if (!m_bones.getBonePoint(born, "Bip001 Neck", m_unitId, neck) ||
        !m_bones.getPointBetweenBones(born, "Bip001 L Foot", "Bip001 R Foot", betweenFeet,
                                      m_unitId, feet))
      return false;
    // An alongBody of 0 gives the neck, 1 the point between the feet, 0.5 the middle of the body.
    out = effectAdd(neck, effectScale(effectSub(feet, neck), alongBody));
    return true;
  }

 private:
  BonePointCache& m_bones;
  std::int32_t m_unitId;
  float m_nowMs;
};

// A frame of a sprite sheet at the progress, facing the camera, 10 units
// toward it from the point; nothing once the progress is past the limit.
bool addSheetSprite(qvl::GeneratedMesh_c& mesh, const EffectCamera_s& camera,
                    const qvl::Vector3_s& point, float progress, float size, float angle,
                    int columns, int rows, float limit, const float colour[4]) {
  if (progress > limit) return false;
  const int cells = columns * rows;
  // Cells are counted along the rows, and the remainder makes the animation start again. With 8
  // columns and 2 rows, progress 0.55 gives 8.8, cut to frame 8: column 0 of row 1. Progress 1.25
  // gives 20, which wraps to frame 4. Progress must not be negative, or the cell would lie off the
  // sheet.
  const int frame = static_cast<int>(static_cast<float>(cells) * progress) % cells;
  const int column = frame % columns, row = frame / columns;
  const qvl::Vector3_s centre =
      effectAdd(point, effectScale(effectNormalised(effectSub(camera.position, point)), 10.0f));
  return addFacingQuad(mesh, camera, centre, size / 2.0f, angle,
                       static_cast<float>(column) / static_cast<float>(columns),
                       static_cast<float>(row) / static_cast<float>(rows),
                       static_cast<float>(column + 1) / static_cast<float>(columns),
                       static_cast<float>(row + 1) / static_cast<float>(rows), colour);
}

// Finds the material and sets its blending, or returns null when there is none of that name. The
// flag changes only how alpha is combined; the colour blend is the same either way.
qvl::Material_c* setUp(const char* name, bool additiveAlpha) {
  qvl::Material_c* material = qvl::VisualEffects_c::FindMaterial(name);
  if (material == nullptr) return nullptr;
  EffectMaterialStates_s states;
  states.cull = kEffectCullNone;
  states.alphaBlend = 1;
  states.depthWrites = 0;
  states.source = kEffectBlendSrcAlpha;
  states.dest = kEffectBlendInvSrcAlpha;
  states.sourceAlpha = additiveAlpha ? kEffectBlendOne : kEffectBlendSrcAlpha;
  states.destAlpha = additiveAlpha ? kEffectBlendOne : kEffectBlendInvSrcAlpha;
  applyEffectMaterialStates(*material, states);
  return material;
}

}  // namespace

PlayerImpactEffect_c::PlayerImpactEffect_c(float startTime, const qvl::Vector3_s& hitPoint,
                                           std::int32_t unitId, std::int32_t kind)
    : m_startTime(startTime), m_hitPoint(hitPoint), m_unitId(unitId), m_kind(kind) {
  m_declaration = effectVertexDeclaration();
  m_impact = setUp("PlayerImpact", false);
  m_plasma = setUp("PlayerImpactPlasma", false);
  m_glow = setUp("PlayerImpactGlow", true);
}

PlayerImpactEffect_c::~PlayerImpactEffect_c() { qvl::releaseAndClear(m_declaration); }

std::int32_t PlayerImpactEffect_c::KindOf(bool fromBlast, bool unitFighting) {
  if (fromBlast) return kBlastKind;
  return unitFighting ? kFightingKind : kPlainKind;
}

void PlayerImpactEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  Rebuild(now);
  // Before the hit's time the effect is only hidden, not released, so playback that moves forward
  // again can still show it.
  setEffectVisible(*this, now > m_startTime);
  if (now - m_startTime > kLifeMs) {
    setEffectVisible(*this, false);
    Release();
  }
}

void PlayerImpactEffect_c::Rebuild(float nowMs) {
  setEffectVisible(*this, false);
  m_rings = 0;
  m_sparksDrawn = 0;
  m_sparks.clear();
  m_mesh.Begin(true);
  qvl::Vector3_s spine;
  // Without a spine the block is skipped, but End below still closes the mesh that Begin opened.
  if (m_bones.getBonePoint(-1.0f, kSpine, m_unitId, spine)) {
    const float t = (nowMs - m_startTime) / 1000.0f;
    m_mesh.SetVertexDeclaration(m_declaration, false);
    if (m_kind == kFightingKind) DrawRingsAndSparks(spine, t);
    // A fresh generator rather than the one used for the sparks: the smoke gets the same numbers
    // for a given unit whether or not rings and sparks were drawn.
    qvl::Random_c random(static_cast<std::uint32_t>(m_unitId), 0);
    std::int32_t count = random.NextIntBetween(10, 20);
    // Doubled after the draw, so a blast takes no extra number for it: a drawn 14 becomes 28
    // puffs.
    if (m_kind == kBlastKind) count *= 2;
    BodyEmitter_c emitter(m_bones, m_unitId, nowMs);
    m_smoke.Emit(m_mesh, count, random, kSmokePuffs, emitter, t);
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}

void PlayerImpactEffect_c::DrawRingsAndSparks(const qvl::Vector3_s& spine, float t) {
  qvl::Random_c random(static_cast<std::uint32_t>(m_unitId), 0);
  const float angle = random.NextFloatBetween(0.0f, kTwoPi);
  // White stays in use when the unit has left the world or no match is being presented.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const auto* unit = dynamic_cast<const Player*>(findUnitInCurrentWorld(m_unitId));
  const PresentedMatch* match = PresentedMatch::current();
  if (unit != nullptr && match != nullptr) {
    const Colour4 c = match->getUnitColour(*unit);
    colour[0] = c.r;
    colour[1] = c.g;
    colour[2] = c.b;
  }
  const EffectCamera_s camera = effectCamera();
  struct Ring_s {
    qvl::Material_c* material;
    // Refers to m_hitPoint or the caller's spine, which both outlive this local table.
    const qvl::Vector3_s& point;
    float progress, size;
    int rows;
  };
  // Progress runs from 0 to 1 over each ring's life: the glow from 0 to 0.5 s, the impact from 0
  // to about 1.11 s and the plasma from 0.6 to 1.6 s. At t = 0.25 the glow is at 0.5, frame 8 of
  // its 16.
  const Ring_s rings[3] = {{m_glow, m_hitPoint, 2.0f * t, 30.0f, 2},
                           {m_impact, spine, 0.9f * t, 100.0f, 4},
                           {m_plasma, spine, t - 0.6f, 50.0f, 4}};
  for (const Ring_s& ring : rings) {
    // Each ring plays once. Without the upper test addSheetSprite would wrap round to the first
    // frame and play it again.
    if (ring.progress < 0.0f || ring.progress >= 1.0f) continue;
    m_mesh.SetMaterial(ring.material);
    m_rings += addSheetSprite(m_mesh, camera, ring.point, ring.progress, ring.size, angle, 8,
                              ring.rows, kRingLimit, colour)
                   ? 1
                   : 0;
  }

  // Every spark draws all its numbers, due or not, so that one coming due
  // changes none of the others nor the smoke.
  const std::int32_t sparks = random.NextIntBetween(4, 8);
  // The sparks share the glow's sheet of 8 by 2 cells.
  m_mesh.SetMaterial(m_glow);
  for (std::int32_t i = 0; i < sparks; ++i) {
    Spark_s spark;
    spark.delay = random.NextFloatBetween(1.0f, 3.0f);
    spark.limit = random.NextFloatBetween(2.5f, std::min(6.0f - spark.delay, 2.0f));
    spark.size = random.NextFloatBetween(6.0f, 10.0f);
    spark.angle = random.NextFloatBetween(0.0f, kTwoPi);
    spark.row = random.NextIntBetween(0, 9);
    spark.fraction = random.NextFloatBetween(0.0f, 1.0f);
    // Kept before the test for being due, so GetSparks also lists those still waiting, while
    // m_sparksDrawn counts only the ones added to the mesh.
    m_sparks.push_back(spark);
    // Delays start at 1 s, so no spark shows in the first second after the hit.
    if (spark.delay > t) continue;
    const BonePair_s& pair = kSparkBones[spark.row];
    qvl::Vector3_s point;
    if (!m_bones.getPointBetweenBones(-1.0f, pair.first, pair.second, spark.fraction, m_unitId,
                                      point))
      continue;
    // Progress here is the seconds since the spark came due, so its 16 frames take one second and
    // then repeat.
    m_sparksDrawn += addSheetSprite(m_mesh, camera, point, std::max(0.0f, t - spark.delay),
                                    spark.size, spark.angle, 8, 2, spark.limit, colour)
                         ? 1
                         : 0;
  }
}

void PlayerImpactEffect_c::OnRelease() {
  setEffectVisible(*this, false);
  Kill();
}
