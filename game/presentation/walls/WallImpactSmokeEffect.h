// WallImpactSmokeEffect_c: the puff of smoke where a shot hit a wall. It
// drifts away from the wall and grows from 2.5 to 8.5 over two seconds of
// the match clock, fully there (alpha 0.7) for the first second, then fades
// out and ends. Its four vertices sit at the puff's centre with their corner
// offsets; the "WallImpactSmoke" vertex shader turns them to face the camera
// from the camera axes it is given as constants.
#pragma once

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "game/presentation/effects/TimedEffect.h"

namespace qvl {
class Material_c;
class ShaderConstant_c;
class ShaderConstants_c;
class VertexDeclaration_c;
}  // namespace qvl

class WallImpactSmokeEffect_c : public TimedEffect_c {
 public:
  static constexpr float kLifeMs = 2000.0f;

  // point: where the shot hit; direction: the way the smoke drifts; start
  // time: the hit's match time (ms).
  WallImpactSmokeEffect_c(const qvl::Vector3_s& point, const qvl::Vector3_s& direction,
                          float startTime);
  ~WallImpactSmokeEffect_c() override;

  // Looks up the camera constants of the material's program.
  void OnAttach(qvl::ShaderConstants_c* constants) override;
  // Builds the quad for the match time now.
  void Start() override;
  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  const qvl::Vector3_s& GetStart() const { return m_start; }
  const qvl::Vector3_s& GetCentre() const { return m_centre; }
  float GetSize() const { return m_size; }
  float GetAlpha() const { return m_alpha; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  // Centre and size at the match time now.
  void Place(float elapsedMs);

  qvl::Vector3_s m_start;
  qvl::Vector3_s m_direction;
  qvl::Vector3_s m_centre;
  float m_size = 2.5f;
  float m_startTime;
  float m_alpha = 0.7f;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_material = nullptr;
  qvl::ShaderConstants_c* m_constants = nullptr;
  qvl::ShaderConstant_c* m_camX = nullptr;
  qvl::ShaderConstant_c* m_camY = nullptr;
  qvl::ShaderConstant_c* m_camForward = nullptr;
  qvl::ShaderConstant_c* m_rotation = nullptr;
};
