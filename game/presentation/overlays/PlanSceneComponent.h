// PlanSceneComponent_c: the scene component that draws one unit's plan (its
// line, the previews that follow the mouse, its order markers and waypoint
// sprites) into four generated meshes of its own. After a device reset the
// line is rebuilt on the next update.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/D3DResetHandler.h"
#include "game/presentation/scene/SceneComponent.h"

namespace qvl {
class GeneratedMesh_c;
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl
class Plan;
class Player;

class PlanSceneComponent_c : public SceneComponent_c, public qvl::D3DResetHandler_c {
 public:
  using Pool_t = qvl::TComponentPool_c<PlanSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  PlanSceneComponent_c() = default;
  ~PlanSceneComponent_c() override = default;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }
  // Gives back the four meshes, the vertex declaration and the material copy.
  void OnDestroy() override;

  // The unit and plan shown, and the value the factory passes through.
  void Init(Player* unit, Plan* plan, std::uint8_t initValue);
  void Update(float dt) override;

  void OnLostDevice() override {}
  // The device's contents are gone: rebuild the line.
  void OnResetDevice() override { m_rebuild = 1; }

  // The view's hand-over each frame: a unit of another id, or another
  // plan, is stored and flags the line for rebuilding.
  void ShowUnitAndPlan(Player* unit, Plan* plan);

  Player* GetUnit() const { return m_unit; }
  Plan* GetPlan() const { return m_plan; }
  bool NeedsRebuild() const { return m_rebuild != 0; }

 private:
  qvl::GeneratedMesh_c* m_lineMesh = nullptr;
  qvl::GeneratedMesh_c* m_previewMesh = nullptr;
  qvl::GeneratedMesh_c* m_markerMesh = nullptr;
  qvl::GeneratedMesh_c* m_waypointMesh = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_materialCopy = nullptr;
  Player* m_unit = nullptr;
  // The id of the unit shown; -1 for none.
  std::int32_t m_unitId = -1;
  Plan* m_plan = nullptr;
  std::uint8_t m_initValue = 0;
  std::uint8_t m_rebuild = 0;
  // The line's points (x, height, y, spare) and, per point, whether the
  // straight segment to it is blocked for the path finder.
  qvl::Vector_c<qvl::Vector4_s> m_points;
  qvl::Vector_c<std::uint8_t> m_blocked;
};
