/*
 * Draws a flat square on the floor whose alpha follows a pulse curve over time. Update turns the
 * match clock, or the effect's own age, into a scaled time, has Start rebuild the quad with the
 * alpha for that moment, and kills the effect once its life is over.
 */
#include "game/presentation/walls/SpawnRingEffect.h"

#include <cmath>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"

namespace {

// Mesh memory is written through this layout, so it must agree with the declaration from
// effectVertexDeclaration.
struct RingVertex_s {
  float position[3];
  float uv[2];
  float colour[4];
};

}  // namespace

SpawnRingEffect_c::SpawnRingEffect_c(const qvl::Vector3_s& centre, float startTime,
                                     const float colour[4], bool firstLook)
    : m_centre(centre), m_exponent(firstLook ? 2.0f : 4.0f), m_startTime(startTime) {
  for (int i = 0; i < 4; ++i) m_colour[i] = colour[i];
  m_material = qvl::VisualEffects_c::FindMaterial(firstLook ? "WaypointSpawn0" : "WaypointSpawn1");
  if (m_material != nullptr) {
    EffectMaterialStates_s states;
    states.depthWrites = 0;
    states.depthTest = 1;
    applyEffectMaterialStates(*m_material, states);
  }
  m_declaration = effectVertexDeclaration();
}

SpawnRingEffect_c::~SpawnRingEffect_c() { qvl::releaseAndClear(m_declaration); }

// The inner base is negative until scaledTime is about 0.134, so the exponent must be a whole
// number or pow gives NaN. At time 1 with exponent 2: 0.7 squared is 0.49, giving an alpha of
// 0.505.
float SpawnRingEffect_c::AlphaAt(float scaledTime, float exponent) {
  const float pulse = std::pow(std::pow(scaledTime, 0.6f) - 0.3f, exponent);
  const float alpha = (1.5f - pulse) * 0.5f;
  return alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
}

void SpawnRingEffect_c::Update(float /*dt*/) {
  // A negative start time means the ring runs on its own age instead of the match clock.
  const float seconds =
      m_startTime >= 0.0f ? (effectNowMs() - m_startTime) / 1000.0f : GetAge();
  m_scaledTime = 2.0f * seconds;
  Start();
  if (seconds > kLifeSeconds) Kill();
}

void SpawnRingEffect_c::Start() {
  // Before its start (after a backward seek) the ring is not there yet.
  m_alpha = m_scaledTime >= 0.0f ? AlphaAt(m_scaledTime, m_exponent) : 0.0f;
  m_mesh.Begin(true);
  m_mesh.SetMaterial(m_material);
  m_mesh.SetVertexDeclaration(m_declaration, false);
  // If no vertices are granted the quad is skipped, but End still closes the mesh.
  if (auto* vertices = static_cast<RingVertex_s*>(m_mesh.Allocate(4, 6))) {
    const float y = m_centre.y + 0.01f;
    const float corners[4][2] = {{-kHalfSize, -kHalfSize},
                                 {-kHalfSize, kHalfSize},
                                 {kHalfSize, kHalfSize},
                                 {kHalfSize, -kHalfSize}};
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    qvl::Vector4_s bounds[4];
    for (int k = 0; k < 4; ++k) {
      RingVertex_s& v = vertices[k];
      v.position[0] = m_centre.x + corners[k][0];
      v.position[1] = y;
      v.position[2] = m_centre.z + corners[k][1];
      v.uv[0] = uv[k][0];
      v.uv[1] = uv[k][1];
      v.colour[0] = m_colour[0];
      v.colour[1] = m_colour[1];
      v.colour[2] = m_colour[2];
      // The alpha comes from the curve, not from the colour given to the constructor.
      v.colour[3] = m_alpha;
      bounds[k] = {v.position[0], v.position[1], v.position[2], 1.0f};
    }
    m_mesh.AddBoundsPoints(bounds, 4);
    m_mesh.AddQuadIndices(0, 1, 2, 3);
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}
