// ExplosionEffect_c: an explosion on screen: an animated fireball of
// camera-facing pieces from the look's sprite sheets (the grenade look for a
// thrown object's blast), the same fireball again into the alpha channel as
// its glow, a short point light for a large blast, and smoke rising from a
// disc on the floor. Everything is worked out from the match clock and the
// explosion's start, so a seek shows the same picture; the effect lets
// itself go 6 s after the start or when the playback goes back before it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/effects/SmoulderPuffs.h"

namespace qvl {
class Material_c;
class Object_c;
class PointLight_c;
class VertexDeclaration_c;
}  // namespace qvl
class ExplosionEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeMs = 6000.0f;
  // A blast of a larger radius has a light; one at most this large a
  // quarter of the smoke.
  static constexpr float kLitRadius = 100.0f;

  // seed: the explosion's id, which seeds its smoke; start time: its match
  // time (ms); grenade: the look of a thrown object's blast. The explosion
  // lets the effect go before it goes itself.
  ExplosionEffect_c(std::int32_t seed, float startTime, bool grenade,
                    const qvl::Vector3_s& position, float radius, float glowPhase);
  ~ExplosionEffect_c() override;

  // Builds the picture of the match time now, so that an effect made by a
  // seek shows on the next frame, even a still one.
  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  // The look's frame (0 to 63, or 31) at the progress through the fireball's
  // duration, which does not wrap.
  static std::int32_t FrameAt(bool grenade, float progress);
  // The fireball's alpha at its age (ms): full for one duration, then a
  // cubic fade over a second one.
  static float FireballAlpha(bool grenade, float ageMs);

  bool IsGrenade() const { return m_grenade; }
  const qvl::PointLight_c* GetLight() const { return m_light; }
  const SmoulderPuffs_c& GetSmoke() const { return m_smoke; }
  std::int32_t GetFireballQuads() const { return m_fireballQuads; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  // Both meshes for the match time now (ms).
  void Rebuild(float nowMs);
  // One drawing of the fireball with the sheets' materials (or their glow
  // partners).
  void DrawFireball(float nowMs, bool glow, float alphaFactor);

  std::int32_t m_seed;
  float m_startTime;
  qvl::Vector3_s m_position;
  float m_radius;
  float m_glowPhase;
  bool m_grenade;
  qvl::GeneratedMesh_c m_mesh;
  SmoulderPuffs_c m_smoke;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  // Sheet 0, sheet 1, then their glow partners.
  qvl::Material_c* m_materials[4] = {};
  std::unique_ptr<qvl::Object_c> m_lightObject;
  qvl::PointLight_c* m_light = nullptr;
  std::int32_t m_fireballQuads = 0;
};
