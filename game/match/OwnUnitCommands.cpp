// One unit command run for each of the active side's own units: each is
// selected with its first plan, and the input controller's unit command runs
// for the selection.
#include <vector>

#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"

void VorskManager::runCommandForOwnUnits() {
  if (m_currentWorld == nullptr || m_planEditor == nullptr) return;
  // The command may change the unit list: the units are taken first.
  std::vector<std::int32_t> ids;
  for (const WorldObject* object : m_currentWorld->getUnits()) {
    const auto* unit = static_cast<const Player*>(object);
    if (unit->getTeam() == activeTeam && unit->friendlyAI == 0 && unit->sideUnit == 0)
      ids.push_back(unit->getId());
  }
  for (const std::int32_t id : ids) {
    auto* unit = static_cast<Player*>(getUnitById(id));
    if (unit == nullptr) continue;
    m_planEditor->select({unit, unit->getFirstPlan(), nullptr, nullptr});
    runningOwnUnitCommand = true;
    if (InputController_c* input = InputController_c::Instance()) input->RunUnitCommandItem();
    runningOwnUnitCommand = false;
  }
}
