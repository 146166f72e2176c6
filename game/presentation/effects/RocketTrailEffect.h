// RocketTrailEffect_c: the smoke along a rocket's flight line, puffs laid
// from the launch to the rocket's head at random steps, each as old as the
// time since the rocket passed it, rebuilt every frame from a generator
// seeded with the trail carrier's id. It follows its carrier by id while
// the carrier is in the world and keeps the line it last saw once the
// carrier has gone (a seek back before that lets it go); it ends when every
// puff has faded, at the earliest 2 s after the launch.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl
class ShotTrail;

class RocketTrailEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLeastLifeSeconds = 2.0f;

  // seed: the carrier's id; the launch and the head with their playback
  // times (s).
  RocketTrailEffect_c(std::int32_t seed, const qvl::Vector3_s& launch, float launchTime,
                      const qvl::Vector3_s& head, float headTime);
  ~RocketTrailEffect_c() override;

  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  void OnRelease() override;
  void OnKill() override {}

  std::int32_t GetPuffCount() const { return m_puffs; }
  // The age (s) of the first puff drawn and of the last, nearest the launch
  // and nearest the head.
  float GetFirstPuffAge() const { return m_firstAge; }
  float GetLastPuffAge() const { return m_lastAge; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  void Follow();
  // Draws the puffs; false when none is left.
  bool Rebuild(float nowSeconds);

  std::int32_t m_seed;
  qvl::Vector3_s m_launch;
  float m_launchTime;
  qvl::Vector3_s m_head;
  float m_headTime;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_material = nullptr;
  std::int32_t m_puffs = 0;
  float m_firstAge = 0.0f;
  float m_lastAge = 0.0f;
};
