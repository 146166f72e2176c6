// MuzzleFlashEffect_c: the flash at a gun's muzzle for 150 ms of the match
// clock after the shot: a flame along the shot facing the camera, three
// upright star quads round the muzzle in one of three looks that change
// every 30 ms, and a short light that dims to nothing. It lets itself go
// when the shooter or its model is missing, and once its time is over.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "game/presentation/effects/MuzzlePoint.h"
#include "game/presentation/effects/TimedEffect.h"

namespace qvl {
class Material_c;
class Object_c;
class PointLight_c;
class VertexDeclaration_c;
}  // namespace qvl

class MuzzleFlashEffect_c : public TimedEffect_c {
 public:
  static constexpr float kLifeMs = 150.0f;

  // The shooter, the shot's direction (length 1) and its match time (ms).
  MuzzleFlashEffect_c(std::int32_t shooterId, const qvl::Vector3_s& direction, float startTime);
  ~MuzzleFlashEffect_c() override;

  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  // Hidden at once and ended: a frame drawn before the scene lets go of a
  // finished effect's object (a seek's) shows nothing of it.
  void OnRelease() override;
  void OnKill() override {}

  // The look (0, 1 or 2) at the match time (ms).
  static std::int32_t VariantAt(float nowMs);
  const qvl::PointLight_c* GetLight() const { return m_light; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }
  std::int32_t GetQuadCount() const { return m_quads; }

 private:
  void Rebuild(float nowMs);

  MuzzlePoint_c m_muzzle;
  qvl::Vector3_s m_direction;
  float m_startTime;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_material = nullptr;
  std::unique_ptr<qvl::Object_c> m_lightObject;
  qvl::PointLight_c* m_light = nullptr;
  std::int32_t m_quads = 0;
};
