// PlayerImpactEffect_c: a hit on a unit, for 6 s of the match clock: for a
// hit that leaves the unit fighting (kind 3), a glow ring at the point of
// the hit, an impact ring and a later plasma ring at the unit's spine, and
// sparks on its limbs in the unit's colour; for every kind, smoke rising
// from its body (twice as much for a blast, kind 4). Every random number is
// drawn from a generator seeded with the hit unit's id, whether the spark
// it belongs to is due yet or not, so every frame and every seek shows the
// same picture. Without the unit's spine nothing is drawn that frame.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/effects/SmoulderPuffs.h"
#include "game/presentation/models/BonePointCache.h"

namespace qvl {
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl

class PlayerImpactEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeMs = 6000.0f;
  // The kinds: a plain hit, a hit on a unit still fighting, a blast.
  static constexpr std::int32_t kPlainKind = 2;
  static constexpr std::int32_t kFightingKind = 3;
  static constexpr std::int32_t kBlastKind = 4;

  // One spark as drawn from the generator.
  struct Spark_s {
    float delay, limit, size, angle;
    std::int32_t row;
    float fraction;
  };

  // The hit's match time (ms), where it struck, the hit unit and the kind.
  PlayerImpactEffect_c(float startTime, const qvl::Vector3_s& hitPoint, std::int32_t unitId,
                       std::int32_t kind);
  ~PlayerImpactEffect_c() override;

  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  // Hidden at once and ended: a frame drawn before the scene lets go of a
  // finished effect's object (a seek's) shows nothing of it.
  void OnRelease() override;
  void OnKill() override {}

  // The kind of a hit: a blast's, else a fighting unit's, else plain.
  static std::int32_t KindOf(bool fromBlast, bool unitFighting);

  std::int32_t GetKind() const { return m_kind; }
  std::int32_t GetRingCount() const { return m_rings; }
  const std::vector<Spark_s>& GetSparks() const { return m_sparks; }
  std::int32_t GetSparksDrawn() const { return m_sparksDrawn; }
  const SmoulderPuffs_c& GetSmoke() const { return m_smoke; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  void Rebuild(float nowMs);
  void DrawRingsAndSparks(const qvl::Vector3_s& spine, float t);

  float m_startTime;
  qvl::Vector3_s m_hitPoint;
  std::int32_t m_unitId;
  std::int32_t m_kind;
  BonePointCache m_bones;
  SmoulderPuffs_c m_smoke;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_impact = nullptr;
  qvl::Material_c* m_plasma = nullptr;
  qvl::Material_c* m_glow = nullptr;
  std::vector<Spark_s> m_sparks;
  std::int32_t m_rings = 0;
  std::int32_t m_sparksDrawn = 0;
};
