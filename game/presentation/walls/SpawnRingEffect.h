// SpawnRingEffect_c: a flat coloured ring that pulses out on the ground, for
// a new waypoint and for a zone beacon whose zone starts or stops being
// shown. It runs for ten seconds of the match clock from its start time (or
// of its own age when the start time is negative); a first-look ring fades
// on a gentler curve (exponent 2) than a normal one (4).
#pragma once

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl

class SpawnRingEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kHalfSize = 25.0f;
  static constexpr float kLifeSeconds = 10.0f;

  SpawnRingEffect_c(const qvl::Vector3_s& centre, float startTime, const float colour[4],
                    bool firstLook);
  ~SpawnRingEffect_c() override;

  // Builds the ring for the scaled time.
  void Start() override;
  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  // The ring's alpha at a scaled time (twice the seconds since the start).
  static float AlphaAt(float scaledTime, float exponent);
  float GetAlpha() const { return m_alpha; }
  float GetExponent() const { return m_exponent; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_material = nullptr;
  qvl::Vector3_s m_centre;
  float m_scaledTime = 0.0f;
  float m_exponent;
  float m_startTime;
  float m_colour[4];
  float m_alpha = 0.0f;
};
