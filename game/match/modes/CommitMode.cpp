/*
 * Asks for the end-of-turn confirmation and carries out the answer. On entry it first handles the
 * two cases that need no question, a wait for the opponent and an opponent turn ready to replay;
 * otherwise it counts the units with open plans, picks the question and opens a box. The answer
 * arrives in onCommitAnswer, where a yes goes through the zone check and then the priming script,
 * while a no or a refusal gives the HUD and camera back and returns to planning. That answer
 * relies on the zone flag set on entry, and leaving the mode reports a successful prime to the
 * tutorial.
 */
#include "game/match/modes/CommitMode.h"

#include "engine/core/string/NameHash.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/match/modes/ActionCallback.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

namespace {

// The tutorial event of leaving the mode after priming the turn.
constexpr int kEventLeftPrimed = 32;

constexpr std::int32_t kOnlineMatch = 3;
// A unit of this class makes the commit check the zones it must stand in.
constexpr std::int32_t kZoneCheckedClass = 7;

LocalisedTextRef textOf(const char* tag) {
  return {qvl::hashString(tag), ""};
}

// Does nothing while no presentation is attached, so callers need no check of their own.
void setCameraControl(bool enabled) {
  if (MatchPresentation* view = MatchPresentation::attached()) view->setCameraControl(enabled);
}

}  // namespace

void CommitMode::enter(int previous) {
  ActionModeBase::enter(previous);
  // These fields describe one visit and start afresh here. The tip flag is left out on purpose:
  // once cleared it stays cleared for the life of this object.
  primedHere = false;
  zoneCheck = false;
  m_question = "";
  VorskManager* manager = match();
  if (manager == nullptr) return;
  manager->setTurnPrimed(false);
  setCameraControl(false);
  HUDManager_c* hud = getHUDManager();
  // The turn is already committed, so no box opens. The primed flag cleared above is set again,
  // because releaseAt lets the player select units only while it is set.
  if (Con::toBool(Con::executef("IsWaitingForOpponentTurn"))) {
    manager->setInPlanningPhase(false);
    manager->setTurnPrimed(true);
    setCameraControl(true);
    hud->ShowMainHUD(true);
    hud->EnableTimeBar(true);
    refreshHints();
    return;
  }
  if (manager->isOpponentTurnReady()) {
    // The flag is used up before the switch, so a later entry does not start the replay again for
    // the same turn.
    manager->setOpponentTurnReady(false);
    hud->HideHintBar(true);
    switchTo(kTurnReplayMode);
    return;
  }
  int counted = 0;
  int planned = 0;
  int otherPlanned = 0;
  if (WorldState* world = manager->getCurrentWorld()) {
    for (WorldObject* object : world->getUnits()) {
      auto* unit = static_cast<Player*>(object);
      if (unit->unitClass == kZoneCheckedClass) zoneCheck = true;
      // Teams are numbered 1 and 2, so 3 minus the active team is the other one. This count comes
      // before the filter below, which would skip that team.
      if (unit->getTeam() == 3 - manager->activeTeam && unitHasOpenPlan(*unit)) ++otherPlanned;
      if (unit->getTeam() != manager->activeTeam || unit->alive == 0 || unit->inactive != 0 ||
          unit->isActiveTeamFriendlyAI() || unit->isInvincibleSideUnit())
        continue;
      ++counted;
      if (unitHasOpenPlan(*unit)) ++planned;
    }
  }
  m_question = kAskCommit;
  // With four counted units, none planned asks the no-orders question, two planned asks the
  // some-orders one and four keeps the plain one. With no counted units 0 < 0 is false, so the
  // plain question stays too.
  if (!inTutorial() && planned < counted) {
    m_question = planned == 0 ? kAskNoOrders : kAskSomeOrders;
  } else if (inTutorial()) {
    tipPending = false;
  } else if (tipPending && otherPlanned == 0) {
    // The tip is shown a few times in all, while the other side has no
    // plan yet; the preferences count the times left.
    if (QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance();
        save != nullptr && save->Prefs().turnOutcomeAllowance > 0) {
      tipPending = false;
      // The allowance is spent and saved before the box opens, so the tip counts as shown whatever
      // the player answers.
      --save->Prefs().turnOutcomeAllowance;
      save->SavePrefsFile(false);
      m_question = kAskTip;
    }
  }
  hud->ShowMainHUD(false);
  hud->HideHintBar(true);
  MessageBoxRequest request;
  request.message = textOf(m_question);
  request.addButton(0, kStrYes);
  request.addButton(1, qvl::hashString("STR_CANCEL"));
  askWithBox(request, new ActionCallback(this, &CommitMode::onCommitAnswer));
}

void CommitMode::onCommitAnswer(bool confirmed) {
  VorskManager* manager = match();
  if (manager == nullptr) return;
  HUDManager_c* hud = getHUDManager();
  // The order matters: the zone check must pass before prime runs the script. Each of the two
  // opens its own box when it refuses, so the code below only has to restore planning.
  if (confirmed && (!zoneCheck || passesZoneCheck()) && prime()) {
    if (manager->getMatchType() == kOnlineMatch) {
      manager->setInPlanningPhase(false);
      manager->setTurnPrimed(true);
      manager->goToTurnStart();
      hud->EnableConfirmButton(false);
      hud->EnableTimeBar(true);
      hud->ShowMainHUD(true);
      refreshHints();
    }
    return;
  }
  setCameraControl(true);
  hud->ShowMainHUD(true);
  manager->setInPlanningPhase(true);
  // The switch happens only if this mode is still the active one; without a previous mode it falls
  // back to path mode.
  if (isActive()) switchTo(getPreviousMode() == kNoMode ? kPathMode : getPreviousMode());
  hud->ShowHintBarMain();
}

bool CommitMode::passesZoneCheck() {
  VorskManager* manager = match();
  Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
  std::vector<const Trigger*> inside;
  std::vector<const Trigger*> outside;
  if (encounter != nullptr) {
    for (const Trigger* zone : encounter->getTriggers()) {
      if (zone->exit) inside.push_back(zone);
      if (zone->hostage) outside.push_back(zone);
    }
  }
  // With no zone of either kind the check fails before a unit is looked at. A zone with both flags
  // is in both lists.
  bool passed = !inside.empty() || !outside.empty();
  if (passed && world != nullptr) {
    for (WorldObject* object : world->getUnits()) {
      auto* unit = static_cast<Player*>(object);
      if (unit->getTeam() != manager->activeTeam || unit->isOutOfPlay() ||
          unit->unitClass != kZoneCheckedClass)
        continue;
      if (PlanEditor::getHostageMoveState(unit) != 0) break;
      if (!unitStaysInItsZones(*unit, inside, outside)) {
        passed = false;
        break;
      }
    }
  }
  if (!passed) {
    MessageBoxRequest request;
    request.message = textOf(kZoneCheckFailed);
    request.addButton(0, kStrOk);
    // No callback is needed, since the false result already sends onCommitAnswer back to planning.
    askWithBox(request, nullptr);
  }
  return passed;
}

bool CommitMode::unitStaysInItsZones(const Player& unit, const std::vector<const Trigger*>& inside,
                                     const std::vector<const Trigger*>& outside) {
  const Plan* plan = unit.getFirstPlan();
  // A plan with at most one edge passes without a look at the zones.
  if (plan == nullptr || plan->edges.Count() <= 1) return true;
  const PlanProgress* progress = unit.getFirstPlanProgress();
  // Edges before the current one no longer count. An index of 2 in a plan of five edges checks 2,
  // 3 and 4, and a negative index starts at 0.
  const std::int32_t from = progress != nullptr ? std::max(progress->edgeIndex, 0) : 0;
  // Staying counts only where there are zones to stay in: without them the
  // rule would pass every unit.
  bool withinAllOutside = !outside.empty();
  for (std::int32_t i = from; i < plan->edges.Count(); ++i) {
    const WaypointEdge* edge = asWaypointEdge(plan->edges[i]);
    if (edge == nullptr) continue;
    const Waypoint& w = edge->waypoint;
    // One waypoint strictly inside such a zone is enough, even if an earlier one has already
    // cleared the flag; a point on the border does not count.
    for (const Trigger* zone : inside)
      if (zone->rect.containsStrictly(w.x, w.y)) return true;
    for (const Trigger* zone : outside)
      if (!zone->rect.containsStrictly(w.x, w.y)) withinAllOutside = false;
  }
  return withinAllOutside;
}

// The caller must have checked that the match exists. True means the script accepted the turn; on
// false the player has been told why and primedHere stays unset.
bool CommitMode::prime() {
  VorskManager* manager = match();
  manager->setDisableTurnPause(false);
  if (!Con::toBool(Con::executef("guiPrime"))) {
    MessageBoxRequest request;
    // The error code is read after the script has refused; codes other than 1 to 3 get the general
    // text.
    switch (manager->getPrimeError()) {
      case 1:
        request.message = textOf("STR_PRIME_ERROR_1");
        break;
      case 2:
        request.message = textOf("STR_PRIME_ERROR_2");
        break;
      case 3:
        request.message = textOf("STR_PRIME_ERROR_3");
        break;
      default:
        request.message = textOf("STR_PRIME_ERROR");
        break;
    }
    request.addButton(0, kStrOk);
    askWithBox(request, nullptr);
    return false;
  }
  getHUDManager()->SetMainHUDCollapsed(true, true);
  playSound("Prime");
  primedHere = true;
  if (manager->getMatchType() == kOnlineMatch) manager->setTurnPrimed(true);
  return true;
}

void CommitMode::exit(int next) {
  if (VorskManager* manager = match()) manager->setTurnPrimed(false);
  ActionModeBase::exit(next);
  // The flag is kept after the exit, so wasPrimedHere still answers until the next enter.
  if (primedHere) postTutorialEvent({kEventLeftPrimed, -1.0f, -1.0f, -1});
}

// Beyond the base handling, a release selects the hovered unit only while the turn is primed, so
// units can still be looked at during the wait.
void CommitMode::releaseAt(const GroundPoint& point, bool fromPointer) {
  ActionModeBase::releaseAt(point, fromPointer);
  VorskManager* manager = match();
  PlanEditor* planEditor = editor();
  if (manager == nullptr || planEditor == nullptr || !manager->isTurnPrimed()) return;
  Player* hovered = planEditor->getMouseOver().getUnit();
  if (hovered != nullptr && hovered->friendlyAI == 0 && PlanEditor::canSelectUnit(*hovered))
    planEditor->selectUnit(hovered, false);
}

void CommitMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void CommitMode::refreshHints() {
  VorskManager* manager = match();
  // The waiting hint belongs to online matches only, and is not set once the opponent's turn is
  // ready.
  if (manager == nullptr || manager->getMatchType() != kOnlineMatch ||
      manager->isOpponentTurnReady())
    return;
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addTextId(qvl::hashString("STR_WAITING_FOR_OPPONENT"));
  getHUDManager()->SetHintStrings(hints, false);
}
