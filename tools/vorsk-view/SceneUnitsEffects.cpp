// The units scene's effects and its sliced wall: smoke rising from the
// cover and from the cut wall, tracers flying between the two teams, and a
// wall box cut open by a slanted plane with its cap; and the two views
// framed on them.
#include <cmath>
#include <utility>
#include <vector>

#include "engine/graphics/SectionCapBuilder.h"
#include "engine/graphics/VisualEffects.h"
#include "tools/vorsk-view/SceneUnits.h"

namespace vorsk_view {

namespace {

using qvl::Vector3_s;

// The wall box: the arena's "block" mesh, 50 wide, 90 high and 180 long,
// standing west of the middle between the two teams.
constexpr Vector3_s kWallAt{-120.0f, 45.0f, -20.0f};
// Chest height of a soldier, where the tracers fly.
constexpr float kChestHeight = 115.0f;

// The cut in the wall's own space: it slants down towards the red team, so
// the near end is cut almost to the floor and the far end keeps its full
// height, and its cap faces the red side.
qvl::SlicePlane_s cutPlane() {
  const Vector3_s normal{0.3f, 1.0f, -0.6f};
  const float length = std::sqrt(qvl::dot(normal, normal));
  return {normal.x / length, normal.y / length, normal.z / length, -10.0f};
}

}  // namespace

bool SceneUnits_c::AddEffects(std::string& error) {
  // Smoke from the top of the cut wall and from the cover around it.
  std::vector<Vector3_s> smoke = {{kWallAt.x, 70.0f, kWallAt.z + 40.0f},
                                  {-220.0f, 60.0f, -120.0f},
                                  {180.0f, 50.0f, -140.0f},
                                  {0.0f, 90.0f, 40.0f},
                                  {230.0f, 60.0f, 110.0f}};
  // Each soldier fires at one of the other team, from and to the middle of
  // their loops; the soldiers of one rank stand at one index pair, red
  // first.
  std::vector<TestEffect_c::Tracer_s> tracers;
  const std::size_t ranks = m_soldiers.size() / 2;
  for (std::size_t i = 0; i < m_soldiers.size(); ++i) {
    const Soldier_s& shooter = m_soldiers[i];
    const std::size_t target = 2 * ((2 * (i / 2) + 1) % ranks) + (1 - i % 2);
    const Soldier_s& other = m_soldiers[target];
    tracers.push_back({{shooter.centreX, kChestHeight, shooter.centreZ},
                       {other.centreX, kChestHeight, other.centreZ}});
  }
  m_effects = std::make_unique<ViewerEffects_c>();
  return m_effects->Start(std::move(smoke), std::move(tracers), error);
}

bool SceneUnits_c::AddSlicedWall(std::string& error) {
  qvl::Mesh_c* block = LoadArenaMesh("block", error);
  if (!block) return false;
  qvl::Material_c* cap = qvl::VisualEffects_c::FindMaterial("WallEndCap");
  if (!cap) {
    error = "the effect material WallEndCap cannot be found";
    return false;
  }
  if (!m_slicedWall.Build(block, cutPlane(), cap, error)) return false;
  Place(m_slicedWall.GetWall(), kWallAt.x, kWallAt.y, kWallAt.z);
  Place(m_slicedWall.GetCap(), kWallAt.x, kWallAt.y, kWallAt.z);
  return true;
}

void SceneUnits_c::FrameCamera() {
  // Above and behind the red team's right, looking across the middle; and
  // from the red side above the wall's cut end.
  if (m_framing == Framing_e::kEffects) SetCameraStart({150.0f, 200.0f, -250.0f}, {-0.48f, -0.38f, 0.79f});
  if (m_framing == Framing_e::kSlice) SetCameraStart({-20.0f, 230.0f, -250.0f}, {-0.34f, -0.61f, 0.71f});
}

}  // namespace vorsk_view
