// The "units" scene: two teams of five soldiers on the arena, as a 5v5 match
// lines them up. Each soldier is the skinned mesh of "Meshes/Units" in its
// team's colour, at three levels of detail chosen by its size on screen as
// the game's unit models are, skinned in the vertex shader from its skeleton
// instance: the kit plays the walk clip with the aim clip over the upper
// body, aims the body at the other team and keeps the feet on the floor.
// Each walks its own loop on its team's half, turning as it goes; where a
// soldier is follows from the time alone. In forward mode the sun's shadow
// map shadows them, cast by no finer level than the middle one; in deferred
// mode each soldier's coarsest level is also
// skinned on the CPU into its stencil mesh, whose shadow volumes a point
// light above the middle of the arena casts. Smoke rises from the cover and
// tracers fly between the teams, the viewer's test effect, and a wall box
// west of the middle is cut open by a slanted plane and closed by its cap.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tools/vorsk-view/ArenaStage.h"
#include "tools/vorsk-view/SlicedWall.h"
#include "tools/vorsk-view/ViewerEffects.h"

namespace qvl {
class Animation_c;
class GameObject_c;
class HavokSkeletonInstance_c;
class SkinMesh_c;
}  // namespace qvl

namespace vorsk_view {

class SceneUnits_c : public ArenaStage_c {
 public:
  // The soldier's levels of detail.
  static constexpr int kLevels = 3;

  // The camera starts framed as asked.
  SceneUnits_c(bool deferred, Framing_e framing);
  ~SceneUnits_c() override;

 protected:
  // The soldiers, and in deferred mode the stencil shadows' light.
  bool LoadContent(std::string& error) override;
  void UpdateContent(float time, float dt) override;

 private:
  struct Soldier_s {
    int team = 0;
    // The loop: its centre on the floor, its turning speed in radians a
    // second (negative: clockwise seen from above) and where on it the
    // soldier starts.
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float turnRate = 0.0f;
    float startAngle = 0.0f;
    qvl::GameObject_c* body = nullptr;
    qvl::HavokSkeletonInstance_c* skeleton = nullptr;
    // In deferred mode: the object whose CPU skinning feeds the stencil
    // mesh, scaled so that the quantised positions land in world space.
    std::unique_ptr<qvl::GameObject_c> shadow;
  };

  bool LoadSoldiers(std::string& error);
  bool AddSoldier(Soldier_s& soldier, std::string& error);
  bool AddStencilLight(std::string& error);
  // Places each soldier on its loop at the time and steps its animation.
  void MoveSoldiers(float time, float dt);
  // Smoke over the cover and tracers between the teams, a wall box cut open
  // west of the middle, and the camera framed on either (these three in
  // SceneUnitsEffects.cpp).
  bool AddEffects(std::string& error);
  bool AddSlicedWall(std::string& error);
  void FrameCamera();

  // Finest first; the first one's skeleton is the one the soldiers' skeleton
  // instances are bound to.
  std::array<qvl::SkinMesh_c*, kLevels> m_meshes{};
  qvl::Animation_c* m_walk = nullptr;
  qvl::Animation_c* m_aim = nullptr;
  // The walk clip's speed over the floor, in world units a second.
  float m_walkSpeed = 0.0f;
  std::vector<Soldier_s> m_soldiers;
  bool m_stencilResources = false;
  Framing_e m_framing;
  std::unique_ptr<ViewerEffects_c> m_effects;
  SlicedWall_c m_slicedWall;
};

}  // namespace vorsk_view
