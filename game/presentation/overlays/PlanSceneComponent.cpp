#include "game/presentation/overlays/PlanSceneComponent.h"

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/units/Player.h"

void PlanSceneComponent_c::OnDestroy() {
  qvl::releaseAndClear(m_lineMesh);
  qvl::releaseAndClear(m_previewMesh);
  qvl::releaseAndClear(m_markerMesh);
  qvl::releaseAndClear(m_waypointMesh);
  qvl::releaseAndClear(m_declaration);
  qvl::releaseAndClear(m_materialCopy);
}

void PlanSceneComponent_c::Init(Player* unit, Plan* plan, std::uint8_t initValue) {
  m_unit = unit;
  m_unitId = unit != nullptr ? unit->getId() : -1;
  m_plan = plan;
  m_initValue = initValue;
}

void PlanSceneComponent_c::ShowUnitAndPlan(Player* unit, Plan* plan) {
  const std::int32_t unitId = unit != nullptr ? unit->getId() : -1;
  if (unitId != m_unitId) {
    m_unit = unit;
    m_unitId = unitId;
    m_rebuild = 1;
  }
  if (plan != m_plan) {
    m_plan = plan;
    m_rebuild = 1;
  }
}

// The plan's line and markers are drawn by the plan overlay, which is not
// built yet: nothing is drawn.
void PlanSceneComponent_c::Update(float /*dt*/) {}
