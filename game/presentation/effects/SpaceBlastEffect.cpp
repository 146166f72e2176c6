/*
 * Builds a standing shell of light round a box and animates it through one shader constant. Start
 * writes the geometry once, OnAttach looks up the time constant in the material's shader program,
 * and Update then feeds it the effect's age until the life is over. The geometry does not change
 * after Start, so the movement comes from that constant alone.
 */
#include "game/presentation/effects/SpaceBlastEffect.h"

#include <algorithm>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ShaderConstants.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/EffectQuads.h"
#include "game/presentation/effects/GameEffect.h"

SpaceBlastEffect_c::SpaceBlastEffect_c(const qvl::Vector3_s& boxMin, const qvl::Vector3_s& boxMax,
                                       const float colour[4], bool reverse)
    : m_min(boxMin), m_max(boxMax), m_colour{colour[0], colour[1], colour[2], colour[3]},
      m_reverse(reverse) {
  m_declaration = effectVertexDeclaration();
  m_material = qvl::VisualEffects_c::FindMaterial("SpaceBlast");
  if (m_material != nullptr) {
    EffectMaterialStates_s states;
    states.depthWrites = 0;
    states.depthTest = 1;
    applyEffectMaterialStates(*m_material, states);
  }
}

SpaceBlastEffect_c::~SpaceBlastEffect_c() { qvl::releaseAndClear(m_declaration); }

void SpaceBlastEffect_c::OnAttach(qvl::ShaderConstants_c* constants) {
  m_constants = constants;
  if (constants == nullptr) return;
  qvl::ShaderProgram_c* program = m_material != nullptr ? m_material->GetShaderProgram(0) : nullptr;
  // Update writes the time only if this lookup found the constant; without it the effect still
  // shows and still ends on time.
  m_time = constants->GetFloatConstant("g_Time", program);
  constants->SetDirty();
}

float SpaceBlastEffect_c::TimeAt(float age) const {
  // Reversed, an age of 0.2 gives 0.6. An age of 0.9, possible on the last update, would give -0.1
  // and is held at 0.
  return std::max(0.0f, m_reverse ? kLifeSeconds - age : age);
}

void SpaceBlastEffect_c::Update(float /*dt*/) {
  if (m_time != nullptr) m_time->SetFloat(TimeAt(GetAge()));
  if (m_constants != nullptr) m_constants->SetDirty();
  setEffectVisible(*this, true);
  // The test comes after the time is written, so the update that passes 0.8 s still sets its
  // constant before the effect ends.
  if (GetAge() > kLifeSeconds) Kill();
}

void SpaceBlastEffect_c::Start() {
  m_mesh.Begin(true);
  m_mesh.SetMaterial(m_material);
  m_mesh.SetVertexDeclaration(m_declaration, false);
  // The first two corners are the top edge and the last two the floor, so v runs from 0 at the top
  // to 0.95 at the floor, whatever the height of the face.
  const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.95f}, {0.0f, 0.95f}};
  for (const float h : {1500.0f, 100.0f}) {
    // The top corners P0 to P3 round the box, the floor corners under them.
    const qvl::Vector3_s top[4] = {
        {m_min.x, h, m_min.z}, {m_min.x, h, m_max.z}, {m_max.x, h, m_max.z}, {m_max.x, h, m_min.z}};
    for (int side = 0; side < 4; ++side) {
      // Neighbouring corners make a side; the remainder closes the ring, side 3 running from P3
      // back to P0. Two heights of four sides give eight quads. The box's own y values are not
      // used.
      const qvl::Vector3_s& a = top[side];
      const qvl::Vector3_s& b = top[(side + 1) % 4];
      const qvl::Vector3_s face[4] = {a, b, {b.x, 0.0f, b.z}, {a.x, 0.0f, a.z}};
      addEffectQuad(m_mesh, face, uv, m_colour);
    }
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
  setEffectVisible(*this, true);
}
