// The plan editor's unit questions: who may be selected, selecting a unit,
// and finding units near a point.
#include <string>

#include "game/campaign/TutorialManager.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Compared strictly and as a square: an enemy offset by 60 and 80 from the point is exactly 100
// away, gives 10000 against 10000, and is not picked.
constexpr float kEnemyPickDistance = 100.0f;
// The tutorial event of a selected unit, and the step type that refuses
// the player's own units.
constexpr std::int32_t kEventUnitSelected = 33;
constexpr std::int32_t kStepRefusingOwnUnits = 63;

// Squared, so callers must compare it with a squared limit; that spares a square root for each
// unit in their loops.
float distanceSq(const Player& unit, float x, float y) {
  const Vec2 p = unit.getPosition();
  return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
}

}  // namespace

// The checks run from the strictest to the loosest. Dead and hidden units are refused for both
// sides, then the active team's own side units. What is left of the active team passes, as does
// everyone in endplay. Another team's unit must wait for the turn start, and a side unit among
// them is refused while either untargetable flag is set.
bool PlanEditor::canSelectUnit(const Player& unit) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || unit.alive == 0 || unit.hidden != 0) return false;
  const bool own = unit.getTeam() == manager->activeTeam;
  if (own && unit.sideUnit != 0) return false;
  // Before the turn start only team 1 gets past this line, whichever team is active.
  if (unit.getTeam() != 1 && manager->turnStartTime > manager->playbackTime) return false;
  if (own || manager->isEndplay()) return true;
  if (!manager->isAtOrPastTurnStart()) return false;
  return !(unit.sideUnit != 0 && (unit.untargetable != 0 || unit.untargetableByUnsideUnits != 0));
}

// Makes the unit, its first plan and the edge it has reached the selection, and returns false with
// the old selection untouched if refused. It does not ask canSelectUnit, so callers that need that
// rule must check it first. The force flag skips only the tutorial test, not the plan or hostage
// checks.
bool PlanEditor::selectUnit(Player* unit, bool force) {
  VorskManager* manager = VorskManager::getInstance();
  if (unit == nullptr || manager == nullptr) return false;
  Plan* plan = unit->getFirstPlan();
  if (plan == nullptr || unit->getFirstPlanProgress() == nullptr) return false;
  // A running tutorial takes only the selections its current step asks for
  // (the tutorial's own selections force theirs).
  TutorialManager_c* tutorial = getTutorialManager();
  if (!force && tutorial != nullptr && tutorial->IsInTutorial()) {
    if (!tutorial->TestCurrentStep({kEventUnitSelected, -1.0f, -1.0f, unit->getId()}))
      return false;
    const bool own = unit->getTeam() == manager->activeTeam;
    const std::int32_t stepType = tutorial->GetCurrentStepType();
    // Step type 33 takes only units of the active team, and step type 63 only units of other
    // teams.
    if ((stepType == kEventUnitSelected && !own) || (stepType == kStepRefusingOwnUnits && own))
      return false;
  }
  if (getHostageMoveState(unit) >= 2) return false;

  // Read before select() replaces the current unit; the script gets "-1" for both values when
  // nothing was selected.
  const Player* previous = getSelectedPlayer();
  std::string previousNumber = "-1";
  std::string previousTeam = "-1";
  if (previous != nullptr) {
    previousNumber = std::to_string(manager->getUnitNumberInTeam(*previous));
    previousTeam = std::to_string(previous->getTeam());
  }
  Selection selection;
  selection.unit = unit;
  selection.plan = plan;
  select(selection);
  // select() keeps the old place when the plan is unchanged, so a waypoint left from it has to be
  // dropped before the progress fills in the edge.
  m_place.setPathPoint(nullptr);
  PlanProgress* progress = unit->getFirstPlanProgress();
  plan->selectEdgeAtProgress(*progress, m_place);
  const PlayerData* data = unit->getPlayerData();
  const char* displayName =
      data != nullptr && data->displayName != nullptr ? data->displayName : "";
  Con::executef("scriptPlayerSelected", std::to_string(manager->getUnitNumberInTeam(*unit)),
                displayName, unit->getTeam() == manager->activeTeam ? "1" : "0", previousNumber,
                previousTeam);
  // The plan is already the current one, so selectWaypoint does not call select() again; it only
  // narrows the place to the start of the reached edge.
  if (PlanEdge* edge = m_place.getEdge()) selectWaypoint(&edge->getStartWaypoint(), plan, edge);
  if (m_selectionSaved) {
    m_selectionSaved = false;
    storeSelection(false);
  }
  if (tutorial != nullptr) tutorial->PostEventWithValue(kEventUnitSelected, unit->getId());
  return true;
}

// Filters come before the distance, so a nearer unit that fails them cannot hide one that passes.
// The limit is tested once, on the nearest: a unit exactly at maxDistance still counts, and of two
// equally near the earlier in the list wins.
Player* PlanEditor::findUnitNear(float x, float y, bool selectableOnly, float maxDistance,
                                 bool includeOutOfPlay) const {
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return nullptr;
  Player* nearest = nullptr;
  float nearestSq = 0.0f;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->alive == 0) continue;
    if (selectableOnly && !canSelectUnit(*unit)) continue;
    if (!includeOutOfPlay && unit->isOutOfPlay()) continue;
    const float d = distanceSq(*unit, x, y);
    if (nearest == nullptr || d < nearestSq) {
      nearest = unit;
      nearestSq = d;
    }
  }
  if (nearest == nullptr || nearestSq > maxDistance * maxDistance) return nullptr;
  return nearest;
}

// Enemies are judged from the selected unit's team, or from the active team when nothing is
// selected.
Player* PlanEditor::findEnemyAt(float x, float y) const {
  VorskManager* manager = VorskManager::getInstance();
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return nullptr;
  const Player* selected = getSelectedPlayer();
  const std::int32_t side = selected != nullptr ? selected->getTeam() : manager->activeTeam;
  Player* nearest = nullptr;
  float nearestSq = kEnemyPickDistance * kEnemyPickDistance;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->alive == 0 || unit->getTeam() == side) continue;
    const float d = distanceSq(*unit, x, y);
    // On an exact tie a random draw decides whether the later unit takes over. The null test keeps
    // a unit exactly at the pick distance from winning as a tie with nobody.
    if (d < nearestSq || (nearest != nullptr && d == nearestSq && Platform::getRandom() < 0.5f)) {
      nearest = unit;
      nearestSq = d;
    }
  }
  return nearest;
}

bool PlanEditor::isSelectedUnitAt(float x, float y) const {
  WorldState* world = currentMatchWorld();
  const WorldObject* selected = m_current.unit;
  if (world == nullptr || selected == nullptr || !world->collectAtPoint(x, y, false)) return false;
  // The buffer holds the hits of the collectAtPoint call above. Any hit on the selected unit
  // counts, even if another object was hit first.
  for (const RayHit& hit : world->getHitBuffer()) {
    if (hit.object == selected) return true;
  }
  return false;
}
