// SpaceBlastEffect_c: the short column of light around a unit model's box
// when its unit leaves play (an escape, a rescue, a hide): the box's four
// side faces drawn twice, up to 1500 and up to 100, by the "SpaceBlast"
// shader, whose bands follow the effect's own time. It runs 0.8 s of its
// own age, not the match clock, then ends; reversed, its time runs back.
#pragma once

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Material_c;
class ShaderConstant_c;
class ShaderConstants_c;
class VertexDeclaration_c;
}  // namespace qvl

class SpaceBlastEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeSeconds = 0.8f;

  // The box's least and greatest corner, the colour (RGBA) and whether the
  // shader's time runs back.
  SpaceBlastEffect_c(const qvl::Vector3_s& boxMin, const qvl::Vector3_s& boxMax,
                     const float colour[4], bool reverse);
  ~SpaceBlastEffect_c() override;

  void OnAttach(qvl::ShaderConstants_c* constants) override;
  // Builds the faces, once.
  void Start() override;
  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  // The shader's time at the effect's age: the age, or 0.8 less it when
  // reversed, never below 0.
  float TimeAt(float age) const;
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }
  const qvl::Vector3_s& GetBoxMin() const { return m_min; }
  const qvl::Vector3_s& GetBoxMax() const { return m_max; }
  bool IsReversed() const { return m_reverse; }

 private:
  qvl::Vector3_s m_min;
  qvl::Vector3_s m_max;
  float m_colour[4];
  bool m_reverse;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_material = nullptr;
  qvl::ShaderConstants_c* m_constants = nullptr;
  qvl::ShaderConstant_c* m_time = nullptr;
};
