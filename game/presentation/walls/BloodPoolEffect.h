// BloodPoolEffect_c: the pools spreading on the floor under a dead unit.
// Every frame from the time of death on, a set of floor decals is drawn
// from a generator seeded with the unit's id: each pool fades in after its
// own delay at one of three bones of the body (the later, larger ones
// growing too), so the same pools appear at the same moments after every
// seek. While the unit is still in the world a few more pools take its
// colour. Before the time of death nothing is shown.
#pragma once

#include <cstdint>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/models/BonePointCache.h"

namespace qvl {
class Material_c;
class Random_c;
class VertexDeclaration_c;
}  // namespace qvl

class BloodPoolEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr int kRows = 4;

  // The dead unit and its time of death (match ms).
  BloodPoolEffect_c(std::int32_t unitId, float deathTime);
  ~BloodPoolEffect_c() override;

  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  // Hidden at once and ended.
  void OnRelease() override;
  void OnKill() override {}

  // The pools drawn by the last rebuild.
  std::int32_t GetPoolsDrawn() const { return m_poolsDrawn; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  void Rebuild(float nowMs);
  // Draws one pool's numbers and, when it is due and its bone is found,
  // its decal.
  void AddPool(qvl::Random_c& random, int row, float offset, float t, const float colour[3]);

  std::int32_t m_unitId;
  float m_deathTime;
  BonePointCache m_bones;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_materials[kRows] = {};
  std::int32_t m_poolsDrawn = 0;
};
