// CutDebrisEffect_c: the burst of smoke puffs along the outline of a wall
// cut, for ten seconds after the cut. The puffs come from a generator seeded
// with the cut time, so every frame, and every seek, shows the same ones; a
// cut in the future or more than ten seconds ago shows nothing and ends the
// effect at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/effects/PuffEmitter.h"
#include "game/presentation/effects/SmoulderPuffs.h"

class WallSmoulder;

// Puffs are born on the straight line between two points of the outline.
class OutlineEmitter_c : public PuffEmitter_c {
 public:
  explicit OutlineEmitter_c(const std::vector<qvl::Vector4_s>& points) : m_points(points) {}
  // False only for an outline without points.
  bool GetPuffPosition(qvl::Random_c& random, float puffAge, qvl::Vector3_s& out) override;

 private:
  const std::vector<qvl::Vector4_s>& m_points;
};

class CutDebrisEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeMs = 10000.0f;

  // owner: the cut's smoulder object, which holds the cut time and outline
  // and lets the effect go before it goes itself.
  explicit CutDebrisEffect_c(const WallSmoulder& owner);

  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  const SmoulderPuffs_c& GetPuffs() const { return m_puffs; }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  void Build(float nowMs);

  const WallSmoulder& m_owner;
  std::vector<qvl::Vector4_s> m_outline;
  qvl::GeneratedMesh_c m_mesh;
  SmoulderPuffs_c m_puffs;
};
