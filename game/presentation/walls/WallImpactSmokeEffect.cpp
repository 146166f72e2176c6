/*
 * Draws one quad of smoke that drifts along the impact direction, grows and then fades, all worked
 * out from the match clock. The constructor fixes the start point and OnAttach looks up the shader
 * constants. Update writes the camera axes into those constants, lets Place set the centre and
 * size for the elapsed time, and has Start rebuild the mesh from them.
 */
#include "game/presentation/walls/WallImpactSmokeEffect.h"

#include <algorithm>

#include "engine/core/math/Random.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderConstants.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/GameEffect.h"

namespace {

// The smoke's vertex: position, (u, v, corner x, corner y), RGBA colour.
struct SmokeVertex_s {
  // Field order and widths must match the records in smokeVertexDeclaration: 3, 4 and 4 floats, 44
  // bytes a vertex.
  float position[3];
  float uv[4];
  float colour[4];
};

qvl::VertexDeclaration_c* smokeVertexDeclaration() {
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  if (resources == nullptr) return nullptr;
  const qvl::VertexElementRecord_s elements[] = {
      {qvl::kUsagePosition, 0, qvl::kElementFloat, 3},
      {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 4},
      {qvl::kUsageColour, 0, qvl::kElementFloat, 4},
  };
  return resources->GetVertexDeclaration(3, elements);
}

}  // namespace

WallImpactSmokeEffect_c::WallImpactSmokeEffect_c(const qvl::Vector3_s& point,
                                                 const qvl::Vector3_s& direction, float startTime)
    : m_direction(direction), m_startTime(startTime) {
  qvl::Random_c random;
  random.SeedFromGlobal();
  // The shift along the direction also feeds the smoke's rotation, which Update takes from
  // m_start.
  const float r = random.NextFloat(0.1f);
  m_start = {point.x + direction.x * r, point.y + direction.y * r, point.z + direction.z * r};
  // This centre holds until the first Update, when Place replaces it.
  m_centre = {m_start.x + 4.0f * direction.x, m_start.y + 4.0f * direction.y,
              m_start.z + 4.0f * direction.z};
  m_material = qvl::VisualEffects_c::FindMaterial("WallImpactSmoke");
  if (m_material != nullptr) {
    EffectMaterialStates_s states;
    states.alphaBlend = 1;
    states.source = kEffectBlendSrcAlpha;
    states.dest = kEffectBlendInvSrcAlpha;
    states.sourceAlpha = kEffectBlendZero;
    states.destAlpha = kEffectBlendOne;
    states.depthWrites = 0;
    // The states go onto the found material itself, not onto a copy.
    applyEffectMaterialStates(*m_material, states);
  }
  m_declaration = smokeVertexDeclaration();
}

WallImpactSmokeEffect_c::~WallImpactSmokeEffect_c() { qvl::releaseAndClear(m_declaration); }

void WallImpactSmokeEffect_c::OnAttach(qvl::ShaderConstants_c* constants) {
  m_constants = constants;
  if (constants == nullptr) return;
  // Without a material the constants are looked up with a null program; Update tests the results
  // before writing to them.
  qvl::ShaderProgram_c* program = m_material != nullptr ? m_material->GetShaderProgram(0) : nullptr;
  m_camX = constants->GetVectorConstant("g_CamX", program);
  m_camY = constants->GetVectorConstant("g_CamY", program);
  m_camForward = constants->GetVectorConstant("g_CamFwd", program);
  m_rotation = constants->GetFloatConstant("g_Rotation", program);
  constants->SetDirty();
}

// At 1000 ms drift is 2, so the centre lies 3 directions from the start, raised by 0.02, and the
// size is 5.5. At 2000 ms it is 5 directions and 8.5.
void WallImpactSmokeEffect_c::Place(float elapsedMs) {
  const float drift = 0.002f * elapsedMs;
  m_centre = {m_start.x + m_direction.x + drift * m_direction.x,
              m_start.y + m_direction.y + drift * m_direction.y + 0.02f,
              m_start.z + m_direction.z + drift * m_direction.z};
  m_size = 2.5f + 0.003f * elapsedMs;
}

void WallImpactSmokeEffect_c::Update(float /*dt*/) {
  if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
    const qvl::Vector3_s& right = effects->GetCameraRight();
    const qvl::Vector3_s& up = effects->GetCameraUp();
    const qvl::Vector3_s& forward = effects->GetCameraForward();
    if (m_camX != nullptr) m_camX->SetVector(right.x, right.y, right.z, 0.0f);
    if (m_camY != nullptr) m_camY->SetVector(up.x, up.y, up.z, 0.0f);
    if (m_camForward != nullptr) m_camForward->SetVector(forward.x, forward.y, forward.z, 0.0f);
  }
  // The start point does not change, so the rotation stays fixed for the smoke's life and differs
  // from place to place.
  if (m_rotation != nullptr) m_rotation->SetFloat(m_start.x + m_start.y);
  if (m_constants != nullptr) m_constants->SetDirty();

  const float elapsed = effectNowMs() - m_startTime;
  Place(elapsed);
  // Start reads the centre and size, so Place comes first. Start also hides the effect, so it has
  // to be shown again afterwards.
  Start();
  setEffectVisible(*this, true);
  if (elapsed < 0.0f) setEffectVisible(*this, false);
  if (elapsed > kLifeMs) {
    setEffectVisible(*this, false);
    Release();
  }
}

void WallImpactSmokeEffect_c::Start() {
  setEffectVisible(*this, false);
  const float elapsed = effectNowMs() - m_startTime;
  // Alpha stays at 0.7 for the first 1000 ms, then falls evenly to 0 at 2000: at 1500 it is 0.35.
  // The inner max stops it rising above 0.7 early on, the outer one stops it going negative.
  m_alpha = std::max(0.0f, 0.7f * (1.0f - std::max(0.0f, (elapsed - 1000.0f) / 1000.0f)));
  m_mesh.Begin(true);
  m_mesh.SetMaterial(m_material);
  m_mesh.SetVertexDeclaration(m_declaration, false);
  if (auto* vertices = static_cast<SmokeVertex_s*>(m_mesh.Allocate(4, 6))) {
    const float s = m_size;
    const float corners[4][4] = {
        {0.0f, 0.0f, s, s}, {1.0f, 0.0f, -s, s}, {1.0f, 1.0f, -s, -s}, {0.0f, 1.0f, s, -s}};
    for (int k = 0; k < 4; ++k) {
      // The four vertices share the centre and carry their corner offsets in uv, so spreading them
      // is left to the shader. Offsets of plus and minus s make m_size half an edge.
      vertices[k].position[0] = m_centre.x;
      vertices[k].position[1] = m_centre.y;
      vertices[k].position[2] = m_centre.z;
      for (int c = 0; c < 4; ++c) vertices[k].uv[c] = corners[k][c];
      vertices[k].colour[0] = vertices[k].colour[1] = vertices[k].colour[2] = 1.0f;
      vertices[k].colour[3] = m_alpha;
    }
    m_mesh.AddQuadIndices(0, 1, 2, 3);
    const qvl::Vector4_s centre{m_centre.x, m_centre.y, m_centre.z, 1.0f};
    m_mesh.AddBoundsPoints(&centre, 1);
  }
  // End runs even when Allocate returned null, so that Begin is matched.
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}
