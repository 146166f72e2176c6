/*
 * Draws a bullet as at most two textured quads, the streak and the head, laid out anew at each
 * update. Update reads the effect clock, has FadeAt turn it into a fade, and passes both to
 * Rebuild, which places the quads between the muzzle and the bullet's present head and turns them
 * toward the camera. The materials are looked up and set up once, in the constructor.
 */
#include "game/presentation/effects/BulletTrailEffect.h"

#include <algorithm>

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
#include "game/units/BulletTracer.h"
#include "game/units/Player.h"

namespace {

constexpr float kFadeMs = 3000.0f;
constexpr float kEndFadeMs = 300.0f;

// A quad from start to end, w either side; its texture's u runs from
// uStart to uEnd, v from v0 on the one side to v1 on the other; the colour
// on all four corners with the end's alpha at the end and the start's at
// the start.
bool addTrailQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& start, const qvl::Vector3_s& end,
                  const qvl::Vector3_s& side, float w, float uStart, float uEnd, float v0, float v1,
                  const float colour[4], float startAlpha, float endAlpha) {
  const qvl::Vector3_s across = effectScale(side, w);
  // The corners go round the quad: both at the end, then both at the start. The uv and alpha
  // arrays below use the same order and must change with it.
  const qvl::Vector3_s corners[4] = {effectAdd(end, across), effectSub(end, across),
                                     effectSub(start, across), effectAdd(start, across)};
  const float uv[4][2] = {{uEnd, v0}, {uEnd, v1}, {uStart, v1}, {uStart, v0}};
  const float alphas[4] = {endAlpha, endAlpha, startAlpha, startAlpha};
  return addEffectQuad(mesh, corners, uv, colour, alphas);
}

void setUp(qvl::Material_c* material, std::int32_t destColour) {
  if (material == nullptr) return;
  EffectMaterialStates_s states;
  // The quads are see-through, so they must not write depth and hide what is drawn behind them
  // later.
  states.depthWrites = 0;
  states.alphaBlend = 1;
  states.source = kEffectBlendSrcAlpha;
  states.dest = destColour;
  // For the additive case the alpha factors are zero and one, which leaves the target's alpha as
  // it was while the colour is added.
  states.sourceAlpha = destColour == kEffectBlendOne ? kEffectBlendZero : kEffectBlendSrcAlpha;
  states.destAlpha = destColour == kEffectBlendOne ? kEffectBlendOne : kEffectBlendInvSrcAlpha;
  applyEffectMaterialStates(*material, states);
}

}  // namespace

BulletTrailEffect_c::BulletTrailEffect_c(const BulletTracer& bullet)
    : m_bullet(bullet), m_muzzle(bullet.getOwnerId()) {
  // Comes with a reference of its own, which the destructor gives back.
  m_declaration = effectVertexDeclaration();
  m_trail = qvl::VisualEffects_c::FindMaterial("BulletTrail");
  m_top = qvl::VisualEffects_c::FindMaterial("BulletTop");
  // The streak adds its light; the head is laid over what is behind it.
  setUp(m_trail, kEffectBlendOne);
  setUp(m_top, kEffectBlendInvSrcAlpha);
  const auto* shooter = dynamic_cast<const Player*>(findUnitInCurrentWorld(bullet.getOwnerId()));
  const PresentedMatch* match = PresentedMatch::current();
  // If the owner is not a Player or no match is shown, the colour stays white.
  if (shooter != nullptr && match != nullptr) {
    const Colour4 colour = match->getUnitColour(*shooter);
    m_colour[0] = colour.r;
    m_colour[1] = colour.g;
    m_colour[2] = colour.b;
  }
}

BulletTrailEffect_c::~BulletTrailEffect_c() { qvl::releaseAndClear(m_declaration); }

float BulletTrailEffect_c::FadeAt(float nowMs, float startMs, float endMs) {
  // Shot at 1000 and still flying, a bullet has a fade of 0.5 at 2500. If it ended at 1200, then
  // at 1350 the shot's fade is about 0.88 but the end's is 0.5, and the smaller one counts. Before
  // the start the clamp gives 1.
  float fade = 1.0f - std::clamp((nowMs - startMs) / kFadeMs, 0.0f, 1.0f);
  if (endMs != 0.0f && nowMs > endMs)
    fade = std::min(fade, 1.0f - std::clamp((nowMs - endMs) / kEndFadeMs, 0.0f, 1.0f));
  return fade;
}

void BulletTrailEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  const float fade = FadeAt(now, m_bullet.getStartTime(), m_bullet.getEndTime());
  Rebuild(now, fade);
  // Must follow Rebuild, which leaves the effect hidden. After a seek to before the shot the
  // effect stays hidden but alive, since its fade is then 1.
  setEffectVisible(*this, now >= m_bullet.getStartTime());
  // The exact comparison works because the clamp reaches exactly 1 and 1 - 1 is 0.
  if (fade == 0.0f) {
    setEffectVisible(*this, false);
    Kill();
  }
}

void BulletTrailEffect_c::Rebuild(float nowMs, float fade) {
  setEffectVisible(*this, false);
  m_quads = 0;
  m_hasHead = false;
  m_mesh.Begin(true);
  qvl::Vector3_s muzzle;
  // Without a muzzle position no quad is added, but End still runs to close what Begin opened.
  if (m_muzzle.Find(muzzle)) {
    const std::int32_t kind = m_bullet.getWeaponCode();
    const qvl::Vector3_s& head = m_bullet.getHead();
    const qvl::Vector3_s& direction = m_bullet.getDirection();
    // White moved 60 % of the way to the shooter's colour.
    const float colour[4] = {1.0f + (m_colour[0] - 1.0f) * 0.6f, 1.0f + (m_colour[1] - 1.0f) * 0.6f,
                             1.0f + (m_colour[2] - 1.0f) * 0.6f, 0.7f};
    const EffectCamera_s camera = effectCamera();
    const qvl::Vector3_s toCamera = effectNormalised(effectSub(camera.position, head));
    // At right angles to both the flight and the line to the camera, so the quads turn about the
    // bullet's path to show their broad side.
    const qvl::Vector3_s side = effectNormalised(effectCross(toCamera, direction));
    m_mesh.SetVertexDeclaration(m_declaration, false);

    // The texture slides by 0.3 a second: 2 s after the shot u0 is -0.6, and a streak 100 long
    // then runs from -0.6 to 2.4. Tying u to the length keeps the pattern from stretching as the
    // streak grows.
    const float u0 = (nowMs - m_bullet.getStartTime()) / 1000.0f * -0.3f;
    const float length = effectLength(effectSub(head, muzzle));
    // The streak normally goes from clear at the muzzle to the fade at the head. The width is to
    // either side, so 3 makes it 6 across.
    float width = 3.0f, startAlpha = 0.0f, endAlpha = fade;
    if (kind == kSolidKind) {
      startAlpha = endAlpha = 1.0f;
      // Meets the full width of 3 at a fade of 0.5, so the thinning starts without a jump; at 0.25
      // it is 1.5.
      if (fade < 0.5f) width = 6.0f * fade;
    }
    m_mesh.SetMaterial(m_trail);
    m_quads += addTrailQuad(m_mesh, muzzle, head, side, width, u0, u0 + length * 0.03f, 0.0f, 1.0f,
                            colour, startAlpha, endAlpha)
                   ? 1
                   : 0;

    if (m_bullet.getEndTime() == 0.0f || kind == kHeadKind) {
      // Lifts the head slightly toward the camera, off the streak's plane, so that the two do not
      // lie at the same depth.
      const qvl::Vector3_s lift = effectScale(toCamera, 0.1f);
      // The head's quad reaches from 5 behind the bullet to 8 ahead of it, and 12 to either side.
      const qvl::Vector3_s from = effectAdd(effectSub(head, effectScale(direction, 5.0f)), lift);
      const qvl::Vector3_s to = effectAdd(effectAdd(head, effectScale(direction, 8.0f)), lift);
      m_mesh.SetMaterial(m_top);
      m_hasHead = addTrailQuad(m_mesh, from, to, side, 12.0f, 0.0f, 1.0f, 0.0f, 1.0f, colour, fade,
                               fade);
      m_quads += m_hasHead ? 1 : 0;
    }
  }
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}

void BulletTrailEffect_c::OnRelease() {
  setEffectVisible(*this, false);
  Kill();
}
