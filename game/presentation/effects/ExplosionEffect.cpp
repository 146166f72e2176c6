/*
 * Draws one explosion anew on each update from the clock. The constructor finds the materials,
 * sets their blending and, for a large blast, makes the light. Update has Rebuild fill the mesh,
 * with the fireball in colour, the fireball again as glow and last the smoke, then dims the light
 * and decides whether the effect is still alive. Frame and alpha come from the age alone, the
 * smoke from the seed and the age, so no state builds up from frame to frame.
 */
#include "game/presentation/effects/ExplosionEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Object.h"
#include "engine/core/math/Random.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/ExplosionFrames.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/PuffEmitter.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr std::uint32_t kSortKey = 0x8000u;

// The order matters: DrawFireball adds 2 to the sheet number for the glow, so sheet 1 takes entry
// 1 in colour and entry 3 as glow.
constexpr const char* kNormalMaterials[4] = {"ExplosionBB_1", "ExplosionBB_2", "ExplosionBB_1Glow",
                                             "ExplosionBB_2Glow"};
constexpr const char* kGrenadeMaterials[4] = {"GrenadeBB_1", "GrenadeBB_2", "GrenadeBB_1Glow",
                                              "GrenadeBB_2Glow"};

// The smoke: puffs born over 2.5 s, living 1 to 5 s within 6 s.
constexpr PuffParameters_s kSmokePuffs{1.0f, 5.0f, 7.0f, 18.0f, 5.5f, 8.0f,
                                       -0.1f, 0.0f, 6.0f, 0.0f, 2.5f};

// The effects' vertex: position, texture coordinate, RGBA colour.
struct SpriteVertex_s {
  float position[3];
  float uv[2];
  float colour[4];
};

// Smoke is born on a ring of the disc under the blast.
class DiscEmitter_c : public PuffEmitter_c {
 public:
  DiscEmitter_c(const qvl::Vector3_s& centre, float radius) : m_centre(centre), m_radius(radius) {}
  // A blast of radius 200 has a disc of 60, so its smoke starts 42 to 60 from the centre. The
  // angle is drawn before the radius; changing that order would move the puffs of a given seed.
  bool GetPuffPosition(qvl::Random_c& random, float /*puffAge*/, qvl::Vector3_s& out) override {
    const float angle = random.NextFloatBetween(0.0f, kTwoPi);
    const float r = m_radius * random.NextFloatBetween(0.7f, 1.0f);
    out = {m_centre.x + std::cos(angle) * r, m_centre.y, m_centre.z + std::sin(angle) * r};
    return true;
  }

 private:
  qvl::Vector3_s m_centre;
  float m_radius;
};

// The frames run through one duration and the fade takes a second, so a grenade's fireball is gone
// after 1800 ms and the other after 6000 ms, the end of the effect's life.
float durationMs(bool grenade) { return grenade ? 900.0f : 3000.0f; }

}  // namespace

ExplosionEffect_c::ExplosionEffect_c(std::int32_t seed, float startTime, bool grenade,
                                     const qvl::Vector3_s& position, float radius, float glowPhase)
    : m_seed(seed),
      m_startTime(startTime),
      m_position(position),
      m_radius(radius),
      m_glowPhase(glowPhase),
      m_grenade(grenade) {
  m_declaration = effectVertexDeclaration();
  const char* const* names = m_grenade ? kGrenadeMaterials : kNormalMaterials;
  for (int i = 0; i < 4; ++i) {
    m_materials[i] = qvl::VisualEffects_c::FindMaterial(names[i]);
    if (m_materials[i] == nullptr) continue;
    EffectMaterialStates_s states;
    states.depthWrites = 0;
    states.depthTest = 0;
    states.alphaBlend = 1;
    states.cull = kEffectCullNone;
    if (i < 2) {
      // Ordinary blending for the colour; the alpha already in the target is kept, both by the
      // factors and by the mask.
      states.source = kEffectBlendSrcAlpha;
      states.dest = kEffectBlendInvSrcAlpha;
      states.sourceAlpha = kEffectBlendZero;
      states.destAlpha = kEffectBlendOne;
      states.colourMask = kEffectColourMaskRgb;
    } else {
      // The zero colour factors would give black, but the mask lets only alpha through, where
      // source and target are added.
      states.source = kEffectBlendZero;
      states.dest = kEffectBlendZero;
      states.sourceAlpha = kEffectBlendOne;
      states.destAlpha = kEffectBlendOne;
      states.colourMask = kEffectColourMaskAlpha;
    }
    applyEffectMaterialStates(*m_materials[i], states);
  }
  if (radius > kLitRadius) {
    m_lightObject = std::make_unique<qvl::Object_c>();
    m_light = static_cast<qvl::PointLight_c*>(
        m_lightObject->AddComponent(qvl::PointLightingComponentPool_c::Instance().GetTypeId()));
    if (m_light != nullptr) {
      m_light->SetPosition(position);
      const float rgb[3] = {m_grenade ? 1.0f : 0.0f, m_grenade ? 0.84f : 0.74f,
                            m_grenade ? 0.0f : 1.0f};
      m_light->colour[0] = rgb[0];
      m_light->colour[1] = rgb[1];
      m_light->colour[2] = rgb[2];
      m_light->colour[3] = 50.0f;
      m_light->innerRadius = radius * 0.5f;
      m_light->radius = radius * 1.25f;
      // The difference is 0.75 of the blast's radius, which is above 100 here, so the division is
      // never by zero; radius 200 gives 100, 250 and 1/150.
      m_light->falloffScale = 1.0f / (m_light->radius - m_light->innerRadius);
    }
  }
}

ExplosionEffect_c::~ExplosionEffect_c() { qvl::releaseAndClear(m_declaration); }

std::int32_t ExplosionEffect_c::FrameAt(bool grenade, float progress) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  // The cast drops the fraction, so the last frame comes only at progress 1 and then stays through
  // the fade: 0.5 gives frame 31 of the normal look and 15 of the grenade's.
  return static_cast<std::int32_t>(p * static_cast<float>(explosionFrameCount(grenade) - 1));
}

float ExplosionEffect_c::FireballAlpha(bool grenade, float ageMs) {
  // At one and a half durations the fade is 0.5 and its cube 0.125; an age before the start is
  // held at 1.
  const float fade = std::clamp(2.0f - ageMs / durationMs(grenade), 0.0f, 1.0f);
  return fade * fade * fade;
}

void ExplosionEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  const float start = m_startTime;
  Rebuild(now);
  if (m_light != nullptr) {
    // The light is out before the fireball is: at half its time it has a quarter of its strength.
    // Without the limit of 1 the square would rise again afterwards.
    const float d = std::min(1.0f, (now - start) / (m_grenade ? 1350.0f : 3000.0f));
    m_light->colour[3] = (1.0f - d) * (1.0f - d);
  }
  setEffectVisible(*this, true);
  if (now < start || now - start > kLifeMs) {
    // Release comes last, so that no member is touched once the effect has let itself go.
    setEffectVisible(*this, false);
    Release();
  }
}

void ExplosionEffect_c::Rebuild(float nowMs) {
  // One mesh for the fireball and the smoke: a renderable keeps the draw
  // records of one mesh name, and generated meshes share theirs.
  m_mesh.Begin(true);
  m_mesh.SetSortKey(kSortKey);
  m_fireballQuads = 0;
  if (m_materials[0] != nullptr) DrawFireball(nowMs, false, 1.0f);
  if (m_materials[2] != nullptr) {
    DrawFireball(nowMs, true, std::cos(m_glowPhase * m_glowPhase * kPi) * 0.5f);
  }

  // Seeded anew on every rebuild, so each one starts from the same numbers and only the age moves
  // the smoke on; a generator kept between frames would make it jump.
  qvl::Random_c random(static_cast<std::uint32_t>(m_seed), 0);
  std::int32_t count = random.NextIntBetween(50, 80);
  // Whole division: a draw of 50 leaves 12 puffs and one of 79 leaves 19.
  if (m_radius <= kLitRadius) count /= 4;
  DiscEmitter_c emitter({m_position.x, 0.0f, m_position.z}, 0.3f * m_radius);
  m_smoke.Emit(m_mesh, count, random, kSmokePuffs, emitter, (nowMs - m_startTime) / 1000.0f);
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}

void ExplosionEffect_c::DrawFireball(float nowMs, bool glow, float alphaFactor) {
  const float e = (nowMs - m_startTime) / durationMs(m_grenade);
  const float alpha = FireballAlpha(m_grenade, nowMs - m_startTime) * alphaFactor;
  const std::int32_t frame = FrameAt(m_grenade, e);
  const ExplosionFrame_s& record =
      explosionFrameRecords(m_grenade)[explosionRecordIndex(m_grenade, frame)];
  // The full width that the pieces' offsets are fractions of: 250 for a normal blast of radius
  // 100, 200 for a grenade's.
  const float size = 2.0f * m_radius * (m_grenade ? 1.0f : 1.25f);

  qvl::Vector3_s right{1.0f, 0.0f, 0.0f};
  qvl::Vector3_s up{0.0f, 1.0f, 0.0f};
  // Stays zero when there is no visual-effects system or the camera is at the centre, and the
  // second pass is then not lifted.
  qvl::Vector3_s toCamera{0.0f, 0.0f, 0.0f};
  if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
    right = effects->GetCameraRight();
    up = effects->GetCameraUp();
    const qvl::Vector3_s& eye = effects->GetCameraPosition();
    toCamera = {eye.x - m_position.x, eye.y - m_position.y, eye.z - m_position.z};
    const float length = std::sqrt(toCamera.x * toCamera.x + toCamera.y * toCamera.y +
                                   toCamera.z * toCamera.z);
    if (length > 0.0f) toCamera = {toCamera.x / length, toCamera.y / length, toCamera.z / length};
  }
  const qvl::Vector4_s bounds[2] = {
      {m_position.x - size / 2, m_position.y - size / 2, m_position.z - size / 2, 1.0f},
      {m_position.x + size / 2, m_position.y + size / 2, m_position.z + size / 2, 1.0f}};

  // The grenade's fireball is drawn twice: the second smaller and nearer the
  // camera.
  const int passes = m_grenade ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const float k = pass == 0 ? 1.0f : 0.66f;
    const float lift = pass == 0 ? 0.0f : 60.0f;
    const qvl::Vector3_s centre{m_position.x + toCamera.x * lift, m_position.y + toCamera.y * lift,
                                m_position.z + toCamera.z * lift};
    // The limit of 2 is the size of the record's piece array.
    for (std::int32_t i = 0; i < record.pieceCount && i < 2; ++i) {
      const ExplosionPiece_s& piece = record.pieces[i];
      m_mesh.SetMaterial(m_materials[record.sheet + (glow ? 2 : 0)]);
      m_mesh.SetVertexDeclaration(m_declaration, false);
      auto* vertices = static_cast<SpriteVertex_s*>(m_mesh.Allocate(4, 6));
      if (vertices == nullptr) return;
      const float corners[4][2] = {{piece.x, piece.y + piece.height},
                                   {piece.x, piece.y},
                                   {piece.x + piece.width, piece.y},
                                   {piece.x + piece.width, piece.y + piece.height}};
      // Turns the table's v upside down: a piece at v 0.25 and 0.125 high has its lower edge at
      // 0.75 and its upper edge at 0.625.
      const float v = 1.0f - piece.v;
      const float plain[4][2] = {{piece.u, v - piece.dv},
                                 {piece.u, v},
                                 {piece.u + piece.du, v},
                                 {piece.u + piece.du, v - piece.dv}};
      // Each corner takes the coordinate the next corner has in the plain order, which is a
      // quarter turn.
      const float turned[4][2] = {{piece.u, v},
                                  {piece.u + piece.du, v},
                                  {piece.u + piece.du, v - piece.dv},
                                  {piece.u, v - piece.dv}};
      const float (&uv)[4][2] = piece.rotated ? turned : plain;
      for (int c = 0; c < 4; ++c) {
        const float along = corners[c][0] * size * k;
        const float rise = corners[c][1] * size * k;
        SpriteVertex_s& vertex = vertices[c];
        vertex.position[0] = centre.x + right.x * along + up.x * rise;
        vertex.position[1] = centre.y + right.y * along + up.y * rise;
        vertex.position[2] = centre.z + right.z * along + up.z * rise;
        vertex.uv[0] = uv[c][0];
        vertex.uv[1] = uv[c][1];
        vertex.colour[0] = vertex.colour[1] = vertex.colour[2] = 1.0f;
        vertex.colour[3] = alpha;
      }
      m_mesh.AddBoundsPoints(bounds, 2);
      m_mesh.AddQuads(0, 1, false);
      ++m_fireballQuads;
    }
  }
}
