// BulletTrailEffect_c: the tracer of a bullet, a streak from the shooter's
// muzzle to the bullet's head in the shooter's colour made paler, whose
// texture runs back along it, with a bright head while the bullet flies
// (and always for kind 10). It fades over 3 s from the shot, and within
// 300 ms once the bullet has ended; at nothing it ends. Everything follows
// the match clock and the bullet, so a seek shows the same picture.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/effects/MuzzlePoint.h"

namespace qvl {
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl
class BulletTracer;

class BulletTrailEffect_c : public qvl::VfxInstance_c {
 public:
  // The kind whose trail is fully opaque and thins as it fades, and the one
  // that keeps its head after the bullet ends.
  static constexpr std::int32_t kSolidKind = 9;
  static constexpr std::int32_t kHeadKind = 10;

  // The bullet lets the effect go before it goes itself.
  explicit BulletTrailEffect_c(const BulletTracer& bullet);
  ~BulletTrailEffect_c() override;

  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  // Hidden at once and ended: a frame drawn before the scene lets go of a
  // finished effect's object (a seek's) shows nothing of it.
  void OnRelease() override;
  void OnKill() override {}

  // The fade at the match time (ms) of a bullet shot at start that ended at
  // end (0: still flying).
  static float FadeAt(float nowMs, float startMs, float endMs);
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }
  std::int32_t GetQuadCount() const { return m_quads; }
  bool HasHead() const { return m_hasHead; }
  const float* GetColour() const { return m_colour; }

 private:
  void Rebuild(float nowMs, float fade);

  const BulletTracer& m_bullet;
  MuzzlePoint_c m_muzzle;
  float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_trail = nullptr;
  qvl::Material_c* m_top = nullptr;
  std::int32_t m_quads = 0;
  bool m_hasHead = false;
};
