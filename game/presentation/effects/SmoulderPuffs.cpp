/*
 * Draws an effect's smoke puffs as camera-facing quads for a given effect age, with no puff state
 * carried from one frame to the next. Emit works in three passes: it draws the puffs' values from
 * the generator and sorts them by delay, asks the emitter where the born ones lie, then writes
 * four vertices for those still alive. The caller must have begun the mesh and must pass a
 * generator seeded the same way on each frame, or the puffs would jump about.
 */
#include "game/presentation/effects/SmoulderPuffs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Random.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/PuffEmitter.h"

namespace {

// The effects' vertex: position, texture coordinate, RGBA colour.
struct PuffVertex_s {
  float position[3];
  float uv[2];
  float colour[4];
};

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

SmoulderPuffs_c::SmoulderPuffs_c() {
  m_material = qvl::VisualEffects_c::FindMaterial("WallSmoulder");
  if (m_material != nullptr) {
    EffectMaterialStates_s states;
    states.cull = kEffectCullNone;
    states.alphaBlend = 1;
    // The blend gives source x source + target x (1 - source), so a source colour of 0 leaves the
    // picture as it was. The alpha factors, zero and one, keep the target's alpha.
    states.source = kEffectBlendSrcColor;
    states.dest = kEffectBlendInvSrcColor;
    states.sourceAlpha = kEffectBlendZero;
    states.destAlpha = kEffectBlendOne;
    states.depthWrites = 0;
    states.colourMask = kEffectColourMaskRgb;
    applyEffectMaterialStates(*m_material, states);
  }
  m_declaration = effectVertexDeclaration();
}

SmoulderPuffs_c::~SmoulderPuffs_c() { qvl::releaseAndClear(m_declaration); }

void SmoulderPuffs_c::Emit(qvl::GeneratedMesh_c& mesh, std::int32_t count, qvl::Random_c& random,
                           const PuffParameters_s& p, PuffEmitter_c& emitter, float effectAge) {
  m_drawn = 0;
  if (count < 0) count = 0;
  // The list grows but does not shrink, so entries from count on may be left over from a larger
  // emission. The loops and the sort below therefore stop at count.
  if (m_puffs.size() < static_cast<std::size_t>(count)) m_puffs.resize(count);
  mesh.SetMaterial(m_material);
  mesh.SetVertexDeclaration(m_declaration, false);

  for (std::int32_t i = 0; i < count; ++i) {
    Puff_s& puff = m_puffs[i];
    puff.x = puff.y = puff.z = 0.0f;
    // One statement per draw keeps the order of the draws fixed; swapping two of them would change
    // the whole effect for the same seed.
    puff.delay = random.NextFloatBetween(p.delayMin, p.delayMax);
    const float lifetime = random.NextFloatBetween(p.lifetimeMin, p.lifetimeMax);
    // The window cuts the lifetime short: with a window of 3, a delay of 2.5 and a drawn lifetime
    // of 1, the puff lives 0.5 s.
    puff.lifetime = std::min(p.window - puff.delay, lifetime);
    puff.size = random.NextFloatBetween(p.sizeMin, p.sizeMax);
    puff.rise = random.NextFloatBetween(p.riseMin, p.riseMax);
    puff.spin = random.NextFloatBetween(p.spinMin, p.spinMax);
  }
  std::stable_sort(m_puffs.begin(), m_puffs.begin() + count,
                   [](const Puff_s& a, const Puff_s& b) { return a.delay < b.delay; });

  // Which puffs show: born by now, placed by the emitter, still alive. A
  // lifetime of 0 or less (a delay beyond the window) never shows: its fade
  // would divide by it.
  std::vector<std::int32_t>& shown = m_shown;
  shown.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    Puff_s& puff = m_puffs[i];
    if (puff.delay > effectAge) continue;
    const float age = effectAge - puff.delay;
    qvl::Vector3_s position;
    // The emitter is asked before the lifetime test, so expired puffs still take their turn at the
    // generator. With the sort by delay, a puff's turn then stays the same as the effect ages.
    if (!emitter.GetPuffPosition(random, age, position)) continue;
    puff.x = position.x;
    puff.y = position.y;
    puff.z = position.z;
    if (!(puff.lifetime > 0.0f) || age > puff.lifetime) continue;
    shown.push_back(i);
  }
  if (shown.empty()) return;

  auto* vertices = static_cast<PuffVertex_s*>(
      mesh.Allocate(static_cast<std::int32_t>(shown.size()) * 4, static_cast<std::int32_t>(shown.size()) * 6));
  if (vertices == nullptr) return;
  qvl::Vector3_s right{1.0f, 0.0f, 0.0f};
  qvl::Vector3_s up{0.0f, 1.0f, 0.0f};
  qvl::Vector3_s forward{0.0f, 0.0f, 1.0f};
  if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
    right = effects->GetCameraRight();
    up = effects->GetCameraUp();
    forward = effects->GetCameraForward();
  }
  static const float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  static const float kUv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  qvl::Vector4_s bounds[4];
  for (std::int32_t index : shown) {
    const Puff_s& puff = m_puffs[index];
    const float age = effectAge - puff.delay;
    // Fades in over the first quarter of the life and out over the last. With a lifetime of 2,
    // ages 0.25 and 1.75 both give 0.5, and ages from 0.5 to 1.5 give 1.
    const float fade = std::min({4.0f * age / puff.lifetime,
                                 4.0f * (puff.lifetime - age) / puff.lifetime, 1.0f});
    const float angle = age * puff.spin * kTwoPi;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float half = puff.size * 0.5f;
    // The quad is shifted 3 units against the camera's forward axis; the rise is added to the
    // height the emitter gave.
    const qvl::Vector3_s centre{puff.x - 3.0f * forward.x, puff.y + puff.rise * age - 3.0f * forward.y,
                                puff.z - 3.0f * forward.z};
    for (int k = 0; k < 4; ++k) {
      const float cx = kCorners[k][0] * half;
      const float cy = kCorners[k][1] * half;
      const float rx = cx * c - cy * s;
      const float ry = cx * s + cy * c;
      PuffVertex_s& v = vertices[m_drawn * 4 + k];
      v.position[0] = centre.x + right.x * rx + up.x * ry;
      v.position[1] = centre.y + right.y * rx + up.y * ry;
      v.position[2] = centre.z + right.z * rx + up.z * ry;
      v.uv[0] = kUv[k][0];
      v.uv[1] = kUv[k][1];
      for (float& channel : v.colour) channel = fade;
      bounds[k] = {v.position[0], v.position[1], v.position[2], 1.0f};
    }
    mesh.AddBoundsPoints(bounds, 4);
    ++m_drawn;
  }
  // Reached only with at least one puff written, so m_drawn matches the vertices allocated, four
  // to a quad.
  mesh.AddQuads(0, m_drawn, false);
}
