#include "game/presentation/walls/CutDebrisEffect.h"

#include <cstring>

#include "engine/core/math/Random.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/encounter/WallSmoulder.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"

namespace {

// The puffs of a cut: 15 to 19 of them, born over 2.5 s, living 1 to 5 s
// within a 10 s window, rising and slowly turning.
constexpr PuffParameters_s kDebrisPuffs{1.0f, 5.0f, 7.0f, 12.0f, 5.5f, 8.0f,
                                        -0.1f, 0.0f, 10.0f, 0.0f, 2.5f};

}  // namespace

bool OutlineEmitter_c::GetPuffPosition(qvl::Random_c& random, float /*puffAge*/,
                                       qvl::Vector3_s& out) {
  if (m_points.empty()) return false;
  const auto count = static_cast<std::uint32_t>(m_points.size());
  const qvl::Vector4_s& a = m_points[random.NextInt(count)];
  const qvl::Vector4_s& b = m_points[random.NextInt(count)];
  const float f = random.NextUnitFloat();
  out = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
  return true;
}

CutDebrisEffect_c::CutDebrisEffect_c(const WallSmoulder& owner) : m_owner(owner) {
  // The outline's points are stored as four 32-bit words: four floats.
  for (const WallSmoulder::Point& point : owner.getPoints()) {
    qvl::Vector4_s value;
    std::memcpy(&value, point.words, sizeof(value));
    m_outline.push_back(value);
  }
}

void CutDebrisEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs();
  Build(now);
  setEffectVisible(*this, true);
  const float cutTime = m_owner.getStartTime();
  // A cut at this very time is the debris's first moment; one still to come
  // (after a backward seek) or long past shows nothing.
  if (cutTime > now || now - cutTime > kLifeMs) {
    setEffectVisible(*this, false);
    Release();
  }
}

void CutDebrisEffect_c::Build(float nowMs) {
  setEffectVisible(*this, false);
  m_mesh.Begin(true);
  const float cutTime = m_owner.getStartTime();
  qvl::Random_c random(static_cast<std::uint32_t>(static_cast<std::int32_t>(cutTime)), 0);
  const std::int32_t count = random.NextIntBetween(15, 20);
  OutlineEmitter_c emitter(m_outline);
  m_puffs.Emit(m_mesh, count, random, kDebrisPuffs, emitter, (nowMs - cutTime) / 1000.0f);
  m_mesh.End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}
