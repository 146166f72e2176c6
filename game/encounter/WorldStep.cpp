// WorldState::step: one 32 ms tick of a world. The clock is the match
// manager's; the step moves the units along their plans, runs their updates
// and the objects' ticks, fires the timed spawn groups and sends away what
// has left the level.
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/units/Player.h"

namespace {

// A side unit that hides its plans does not follow them once the playback
// has reached the turn start: its moves are not the viewer's to see.
bool followsPlan(const Player& unit, const VorskManager* manager) {
  const bool pastTurnStart = manager != nullptr && manager->turnStartTime <= manager->playbackTime;
  return !(pastTurnStart && unit.sideUnit != 0 && unit.hidePlans != 0);
}

}  // namespace

void WorldState::step() {
  VorskManager* manager = VorskManager::getInstance();

  if (manager != nullptr && manager->wallsDirty) {
    if (WorldState* current = manager->getCurrentWorld()) {
      current->getWalls()->publishMesh();
      manager->wallsDirty = false;
    }
  }

  checkReactions();

  // Units appended while the step runs (timed spawns) are stepped from the
  // next tick on; the index walk keeps the list order.
  const std::size_t unitCount = m_units.size();
  for (std::size_t i = 0; i < unitCount && i < m_units.size(); ++i) {
    WorldObject* object = m_units[i];
    if (auto* unit = dynamic_cast<Player*>(object)) {
      // The dead act no more: their plans, with the orders still ahead, stand.
      if (unit->alive != 0 && followsPlan(*unit, manager) && !unit->plans.isEmpty())
        unit->getCurrentPlan()->step(*this, *unit->getCurrentPlanProgress());
    }
    object->tick(*this);
  }

  for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->tick(*this);
  for (std::size_t i = 0; i < m_explosions.size(); ++i) m_explosions[i]->tick(*this);
  // The sounds attached to objects go where their objects went.
  for (const auto* list : {&m_units, &m_objects, &m_explosions})
    for (const auto* object : *list) object->moveAttachedSounds();

  stepTimedEvents();
  scheduleObjectsOutsideLevel();
  keepTurnRecordAtReplayMark();
}

void WorldState::keepTurnRecordAtReplayMark() {
  VorskManager* manager = VorskManager::getInstance();
  const InputController_c* input = InputController_c::Instance();
  if (manager == nullptr || input == nullptr || manager->getCurrentWorld() != this ||
      manager->isPlannerRunning())
    return;
  if (input->GetMode() != InputController_c::kModeTurnReplay) return;
  const MatchPresentation* view = MatchPresentation::attached();
  if (view != nullptr && view->isKillCameraShown()) return;
  const ActionMode* mode = input->GetCurrentMode();
  bool isKill = false;
  if (mode != nullptr &&
      mode->findMark(static_cast<int>(manager->playbackTime), isKill))
    manager->addTurnRecordNow(isKill);
}

void WorldState::scheduleObjectsOutsideLevel() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  const RectF level = manager->getLevelRect();
  for (WorldObject* object : m_objects) {
    const Vec2 p = object->getPosition();
    if (!level.containsStrictly(p.x, p.y)) object->scheduleDelete();
  }
}
