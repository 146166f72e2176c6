// GrenadeTrailEffect_c: the smoke a thrown object leaves along its flight,
// puffs born where the object was when each puff was, rebuilt every frame
// from a generator seeded with the trail's id, for 5 s after the throw. It
// follows its trail carrier by id while the carrier is in the world and
// keeps the path it last saw once the carrier has gone; a seek back before
// that lets it go.
#pragma once

#include <cstdint>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/encounter/ThrownObjectTrail.h"
#include "game/presentation/effects/SmoulderPuffs.h"

class GrenadeTrailEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeSeconds = 5.0f;

  explicit GrenadeTrailEffect_c(const ThrownObjectTrail& trail);

  void Start() override { Update(0.0f); }
  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  const SmoulderPuffs_c& GetThickSmoke() const { return m_thick; }
  const SmoulderPuffs_c& GetThinSmoke() const { return m_thin; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  // Copies the carrier's path while it is in the current world.
  void Follow(float nowMs);

  std::int32_t m_seed;
  // The path as the carrier last had it, and when that was.
  ThrownObjectTrail m_path;
  float m_lastSeenMs = -1.0f;
  SmoulderPuffs_c m_thick;
  SmoulderPuffs_c m_thin;
  qvl::GeneratedMesh_c m_mesh;
};
