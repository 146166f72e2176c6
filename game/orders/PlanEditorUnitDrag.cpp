// Placing a unit before the match starts: who may be moved, and the end of
// a drag of a unit's start point.
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// The rules beyond the plan's shape: parked at the turn start, or at time 0
// in the base view editor or where the unit's side (a hostage: the hostage
// zones) has a start zone.
bool mayMoveNow(const Player& unit) {
  const VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return false;
  if (unit.parked != 0 && manager->turnStartTime == manager->playbackTime) return true;
  if (manager->playbackTime != 0.0f) return false;
  if (manager->isInBaseViewEditor()) return true;
  const bool hostage = unit.getPlayerData() != nullptr && unit.getPlayerData()->isHostage;
  if (hostage) return manager->countTriggersWithPrefix("hostage") > 0;
  return manager->sideHasStartZone(unit.getTeam());
}

}  // namespace

bool PlanEditor::canPlaceUnit(const Player& unit) {
  if (unit.plans.count() != 1) return false;
  const Plan* plan = unit.getFirstPlan();
  if (plan == nullptr || plan->edges.Count() != 1 || asWaypointEdge(plan->edges[0]) == nullptr)
    return false;
  return mayMoveNow(unit);
}

bool PlanEditor::canDragSelectedUnit() const {
  const Player* unit = getSelectedPlayer();
  if (unit == nullptr) return false;
  const Plan* plan = unit->getFirstPlan();
  const PlanEdge* edge = m_place.getEdge();
  if (plan == nullptr || plan->edges.IsEmpty() || edge != plan->edges[0] ||
      asWaypointEdge(edge) == nullptr)
    return false;
  return mayMoveNow(*unit);
}

void PlanEditor::endUnitDrag() {
  VorskManager* manager = VorskManager::getInstance();
  Player* unit = getSelectedPlayer();
  if (manager != nullptr && unit != nullptr && canDragSelectedUnit()) {
    const Vec2 at = unit->getPosition();
    const bool allowed =
        unit->parked != 0 || manager->isInBaseViewEditor() || manager->isUnitInOwnZone(*unit);
    // The unit itself stands at the drop point: only others can block it.
    WorldState* world = manager->getCurrentWorld();
    if (!allowed || !(world != nullptr
                          ? world->isPointPlaceable(at.x, at.y, manager->getGameZone(), unit)
                          : WorldState::isPointInPlacementZone(at.x, at.y, manager->getGameZone()))) {
      unit->setPosition(dragStartX, dragStartY);
      Plan* plan = unit->getFirstPlan();
      for (std::int32_t i = 0; i < 2 && i < plan->edges.Count(); ++i) {
        Waypoint& start = plan->edges[i]->getStartWaypoint();
        start.x = dragStartX;
        start.y = dragStartY;
        start.changed = 1;
      }
    }
    if (unit->parked != 0) {
      unit->getFirstPlan()->placedByPlayer = 1;
    } else {
      manager->storeCurrentAsBase();
    }
  }
  unitDragActive = false;
}
