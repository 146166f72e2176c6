/*
 * Turns presses, drags, releases and key actions into edits of the selected unit's plan: adding
 * waypoints, undoing steps, picking units and leaving for the commit mode or the command wheel. A
 * press is only recorded by pressAt; releaseAt, or update during a long pad press, decides what it
 * does, and both add through addWaypointAt, which checks the phase, the held input and the
 * tutorial step before it touches the plan. pendingSince links these steps, holding either a time
 * in milliseconds or one of two negative markers. After an edit, the undo and lock buttons are set
 * again from the plan's new state.
 */
#include "game/match/modes/PathMode.h"

#include "engine/input/InputInterfaceSystem.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

namespace {

// The Path mode's input actions (keyboard defaults in brackets).
constexpr int kActionCommit = 0;  // E
constexpr int kActionWheel = 1;   // X
constexpr int kActionWheelAlt = 2;
constexpr int kActionUndo = 3;              // Delete
constexpr int kActionLock = 6;              // F
constexpr int kActionUndoKeep = 7;          // Backspace
constexpr int kActionTogglePlanShown = 13;  // P
constexpr int kCallerLevel = 2;
// The plan counts as full for the lock button at this many edges.
constexpr std::int32_t kLockEdgeLimit = 96;
// Tutorial events: a waypoint placed, a unit or a waypoint selected, the
// mode entered.
constexpr std::int32_t kEventWaypointPlaced = 5;
constexpr std::int32_t kEventUnitSelected = 33;
constexpr std::int32_t kEventWaypointSelected = 34;
constexpr std::int32_t kEventPathEntered = 78;

}  // namespace

// Runs on enter and on exit, so a press begun in one visit cannot add a waypoint in the next.
// lastUnitId and handleShown are left alone on purpose: enter needs the first to find the unit
// again and the second for the lock button.
void PathMode::resetPathState() {
  pendingSince = kNoPress;
  pendingPoint = {0.0f, 0.0f};
  hintCountdown = 0.0f;
  pressDouble = pressFromPointer = pressShift = pressed = false;
}

void PathMode::enter(int previous) {
  resetPathState();
  ActionModeBase::enter(previous);
  postTutorialEvent({kEventPathEntered, -1.0f, -1.0f, -1});
  HUDManager_c* hud = getHUDManager();
  hud->SetCommandButtonMode("PathIcon", true);
  hud->EnableCommandButton(true);
  // In a tutorial the confirm button is switched on here only when the player comes back from the
  // commit mode.
  if (!inTutorial() || previous == kCommitMode) hud->EnableConfirmButton(true);
  PlanEditor* planEditor = editor();
  VorskManager* manager = match();
  if (planEditor != nullptr && manager != nullptr) {
    Player* unit = planEditor->getSelectedPlayer();
    // Outside a tutorial a selected unit that may no longer be selected is dropped and replaced.
    // In a tutorial any selected unit is kept, and a new one is looked for only when there is
    // none.
    if (unit == nullptr || (!inTutorial() && !PlanEditor::canSelectUnit(*unit))) {
      planEditor->clearSelection();
      Player* chosen = nullptr;
      auto usable = [&](Player* candidate) {
        return candidate != nullptr && PlanEditor::canSelectUnit(*candidate) &&
               candidate->getTeam() == manager->activeTeam;
      };
      // The unit selected last is preferred, found by id because the object itself may be gone by
      // now. If it is missing or unusable, the first usable unit in the world's order is taken;
      // with none, the selection stays empty.
      if (WorldObject* remembered = manager->getUnitById(lastUnitId);
          remembered != nullptr && usable(static_cast<Player*>(remembered)))
        chosen = static_cast<Player*>(remembered);
      if (chosen == nullptr && manager->getCurrentWorld() != nullptr) {
        for (WorldObject* object : manager->getCurrentWorld()->getUnits()) {
          if (usable(static_cast<Player*>(object))) {
            chosen = static_cast<Player*>(object);
            break;
          }
        }
      }
      if (chosen != nullptr) planEditor->selectUnit(chosen, false);
    }
    refreshLockButton(handleShown);
    hud->EnableUndoButton(canUndo());
    if (planEditor->getCurrent().getWaypoint() == nullptr) selectCurrentWaypoint();
  }
}

void PathMode::exit(int next) {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(false);
  resetPathState();
  ActionModeBase::exit(next);
  hud->EnableCommandButton(false);
  hud->EnableUndoButton(false);
}

void PathMode::update() {
  VorskManager* manager = match();
  if (manager == nullptr || manager->isFrontEndBusy()) return;
  // The base update runs only after the busy check, so nothing below, the long press included,
  // advances while the front end is busy.
  ActionModeBase::update();
  // Holding the pad's select button adds a waypoint once.
  if (!pressFromPointer && pressed && pendingSince >= 0 && nowMs() - pendingSince > kHoldMs &&
      !inTutorial() && !popupUp()) {
    addWaypointAt(pendingPoint.x, pendingPoint.y, true);
    // The negative marker fails the pendingSince >= 0 test at the next update, so the same hold
    // does not add again, and it tells releaseAt that this press has already had its effect.
    pendingSince = kAddedByHolding;
  }
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  const bool hovered = planEditor->getMouseOver().kind == PlanSelection::kWaypoint;
  // The hints are rebuilt only when the hover moves onto or off a waypoint, not on each update.
  if (hovered != waypointHovered) {
    waypointHovered = hovered;
    refreshHints();
  }
  if (Player* unit = planEditor->getSelectedPlayer();
      unit != nullptr && unit->getId() != lastUnitId) {
    // Recording the id here catches a selection made by any route, not just by a click in this
    // mode, and enter relies on it to restore the unit.
    lastUnitId = unit->getId();
    refreshLockButton(handleShown);
  }
}

// Stores how the press was made without editing the plan. releaseAt needs these flags, since the
// release itself doesn't say whether the press was double or had Shift held.
void PathMode::pressAt(const GroundPoint& ground, bool fromPointer, bool doublePress,
                       bool shiftHeld) {
  ActionModeBase::pressAt(ground, fromPointer, doublePress, shiftHeld);
  const Vec2 point = toPlane(ground);
  pressDouble = doublePress;
  pressFromPointer = fromPointer;
  pressShift = shiftHeld;
  pressed = true;
  PlanEditor* planEditor = editor();
  const PlanSelection* hover = planEditor != nullptr ? &planEditor->getMouseOver() : nullptr;
  if (hover != nullptr && hover->kind == PlanSelection::kUnit &&
      hover->getUnit() != planEditor->getSelectedPlayer()) {
    // A press on another unit is meant to select it, so no time is started and update cannot turn
    // a long press into a waypoint.
    pendingSince = kNoPress;
    return;
  }
  pendingSince = dragState == 1 ? kNoPress : nowMs();
  pendingPoint = point;
}

// While dragState is 0 each call restarts the press time at the new point. For example, a press at
// 1000 ms with a call at 1400 ms and a release at 1900 ms counts as 500 ms, which is within
// kHoldMs.
void PathMode::dragTo(const GroundPoint& point) {
  ActionModeBase::dragTo(point);
  if (dragState == 0) {
    pendingSince = nowMs();
    pendingPoint = toPlane(point);
  }
}

// Ends the press in two independent steps: it may add a waypoint on open ground or a path edge,
// and it may select the hovered unit or waypoint. The press state is copied and cleared before the
// early return for camera panning and messages, so an ignored release leaves nothing pending for
// update.
void PathMode::releaseAt(const GroundPoint& ground, bool fromPointer) {
  const Vec2 point = toPlane(ground);
  if (!pressed) return;
  pressed = false;
  const bool wasPointer = pressFromPointer;
  pressFromPointer = false;
  const std::int64_t since = pendingSince;
  pendingSince = kNoPress;
  if (cameraPanning() || getHUDManager()->IsShowingIM()) return;
  // Read before the base class handles the release, so the tests below see the drag state as it
  // was when the button came up.
  const std::int32_t draggedBefore = dragState;
  ActionModeBase::releaseAt(ground, fromPointer);
  PlanEditor* planEditor = editor();
  VorskManager* manager = match();
  if (planEditor == nullptr || manager == nullptr) return;
  const PlanSelection& hover = planEditor->getMouseOver();
  if (draggedBefore == 0 &&
      (hover.kind == PlanSelection::kNothing || hover.kind == PlanSelection::kEdge)) {
    // A plain single click with the pointer adds nothing; it takes a double click or Shift. A pad
    // press always counts as asking.
    const bool asked = !wasPointer || pressDouble || pressShift;
    // A press at 1000 ms released at 1500 ms passes (500 <= 600), while one released at 1700 ms
    // does not. kNoPress is negative and passes without a time limit, but kAddedByHolding is
    // refused so that a long pad press doesn't add a second waypoint.
    const bool inTime = since != kAddedByHolding && (since < 0 || nowMs() - since <= kHoldMs);
    Player* unit = planEditor->getSelectedPlayer();
    if (asked && inTime && !manager->isGameOver() && manager->isInPlanningPhase() &&
        unit != nullptr && unit->hidePlans == 0) {
      if (PlanEditor::getHostageMoveState(unit) < 1) addWaypointAt(point.x, point.y, pressShift);
    }
  }
  if ((hover.kind == PlanSelection::kUnit || hover.kind == PlanSelection::kWaypoint) &&
      hover.getUnit() != nullptr && hover.getUnit()->alive != 0 &&
      PlanEditor::canSelectUnit(*hover.getUnit()) && tutorialTakesSelection(hover)) {
    // All parts of the hover are read before the selection changes, so both select calls work from
    // the same pick. The unit goes first, and the waypoint then narrows the selection within its
    // plan.
    Player* picked = hover.getUnit();
    Waypoint* waypoint = hover.kind == PlanSelection::kWaypoint ? hover.getWaypoint() : nullptr;
    Plan* plan = hover.getPlan();
    PlanEdge* edge = hover.getEdge();
    if (picked != planEditor->getSelectedPlayer()) planEditor->selectUnit(picked, false);
    if (waypoint != nullptr) planEditor->selectWaypoint(waypoint, plan, edge);
    refreshHints();
  }
  if (draggedBefore != 0 && handleShown) {
    pick(point);
    refreshHints();
  }
}

// A waypoint is offered to the step first, at its own position and not at the click point. If the
// step refuses it, the unit's id is tried, so a click on a waypoint can still count as selecting
// its unit. The hover must name a unit, which releaseAt checks before calling.
bool PathMode::tutorialTakesSelection(const PlanSelection& hover) {
  if (!inTutorial()) return true;
  if (hover.kind == PlanSelection::kWaypoint && hover.getWaypoint() != nullptr) {
    const Waypoint& waypoint = *hover.getWaypoint();
    if (tutorialStepTakes({kEventWaypointSelected, waypoint.x, waypoint.y, -1})) return true;
  }
  return tutorialStepTakes({kEventUnitSelected, -1.0f, -1.0f, hover.getUnit()->getId()});
}

void PathMode::cycleUnitBy(std::int32_t direction) {
  ActionModeBase::cycleUnitBy(direction);
  refreshHints();
}

// Refusals by phase, held input, missing unit or tutorial step return before the plan is touched
// and without a sound. Past them, the hover and insert choose between splitting an edge, laying a
// route and placing a single waypoint, and the plan is then trimmed if it has become full.
bool PathMode::addWaypointAt(float x, float y, bool insert) {
  VorskManager* manager = match();
  PlanEditor* planEditor = editor();
  if (manager == nullptr || planEditor == nullptr) return false;
  if (!manager->isInPlanningPhase() || manager->isGameOver()) return false;
  // Held input uses up this request: it is released and nothing is added, so the player has to ask
  // again.
  if (anyHeldInput()) {
    releaseHeldInput();
    return false;
  }
  Player* unit = planEditor->getSelectedPlayer();
  if (unit == nullptr) return false;
  if (!tutorialStepTakes({kEventWaypointPlaced, x, y, -1})) return false;
  bool added = false;
  const PlanSelection& hover = planEditor->getMouseOver();
  Plan* plan = planEditor->getCurrent().getPlan();
  const bool onOwnEdge =
      hover.kind == PlanSelection::kEdge && hover.getPlan() == plan && plan != nullptr;
  if (!planEditor->isPlanFull(nullptr, 1)) {
    if (!insert && onOwnEdge) {
      // The hovered path edge is split at its point nearest the pointer.
      Vec2 at = {x, y};
      added = insertWaypoint(*plan, hover.getEdgeIndex(), at) >= 0;
    } else if (!insert) {
      added = planEditor->addRouteTo(x, y);
    } else {
      const PlayerData* data = unit->getPlayerData();
      // A hostage's plan takes no inserted waypoint; this leaves before the trim, the sound and
      // the event.
      if (data != nullptr && data->isHostage) return false;
      if (onOwnEdge) {
        added = planEditor->addRouteTo(x, y);
      } else {
        added = planEditor->addWaypointHere(x, y, Waypoint::kNormal);
        if (added) Con::executef("scriptOnNewWaypoint");
      }
    }
  }
  // Trimming comes after the edit, because the edit itself can fill the plan. When it cuts
  // something the result is false and "Locked" is played, even if a waypoint was added first.
  const bool untrimmed = trimFullPlan();
  playSound(added && untrimmed ? "Apply" : "Locked");
  postTutorialEvent({kEventWaypointPlaced, x, y, -1});
  getHUDManager()->EnableUndoButton(canUndo());
  setHandleShown(false);
  refreshLockButton(handleShown);
  return added && untrimmed;
}

// Deletes steps from the plan's end until isPlanFull no longer reports it full, and starts the
// hint so the player learns why steps went missing.
bool PathMode::trimFullPlan() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || !planEditor->isPlanFull(nullptr, 0)) return true;
  Plan* plan = planEditor->getCurrent().getPlan();
  if (plan == nullptr) return true;
  hintShown = true;
  hintTime = static_cast<std::int32_t>(nowMs());
  while (planEditor->isPlanFull(nullptr, 0)) {
    const std::int32_t before = plan->edges.Count();
    plan->deleteLastStep();
    // A deletion that leaves the edge count unchanged ends the loop, which would otherwise never
    // finish.
    if (plan->edges.Count() == before) break;
  }
  // The selected waypoint may have belonged to a deleted step, so the selection is set anew before
  // the hints are built from it.
  selectCurrentWaypoint();
  refreshHints();
  return false;
}

// Protects the part of the plan the unit has already reached. Undo is open while progress is on an
// earlier edge: with 4 edges and edgeIndex 2 the answer is true. With edgeIndex 3 the unit is on
// the last edge, and the orders there decide.
bool PathMode::canUndo() const {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || inTutorial()) return false;
  const PlanSelection& current = planEditor->getCurrent();
  if (current.getWaypoint() == nullptr) return false;
  Player* unit = planEditor->getSelectedPlayer();
  Plan* plan = current.getPlan();
  if (unit == nullptr || plan == nullptr || plan != unit->getFirstPlan()) return true;
  PlanProgress* progress = unit->getFirstPlanProgress();
  if (progress == nullptr || progress->edgeIndex != plan->edges.Count() - 1) return true;
  const PlanEdge* last = plan->edges[plan->edges.Count() - 1];
  // On that last edge, one stack whose newest order is not a turn wait is enough to allow undo.
  // Empty stacks, and stacks ending in a turn wait, offer nothing to take back.
  for (const OrderStack* stack : last->stacks) {
    if (stack->orders.Count() > 0 &&
        stack->orders[stack->orders.Count() - 1]->typeCode != Order::kTurnWaitCode)
      return true;
  }
  return false;
}

void PathMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

// Shows one of three sets: no unit selected, a waypoint under the cursor, or the general commands.
// The texts stay until replaced, so code that changes the hover or the selection has to call this
// again.
void PathMode::refreshHints() {
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  PlanEditor* planEditor = editor();
  const PlanSelection* hover = planEditor != nullptr ? &planEditor->getMouseOver() : nullptr;
  Player* unit = planEditor != nullptr ? planEditor->getSelectedPlayer() : nullptr;
  if (unit == nullptr) {
    hints.addText("Click a unit to select it");
  } else if (hover != nullptr && hover->kind == PlanSelection::kWaypoint) {
    if (const std::string waypoint = buildWaypointHint(); !waypoint.empty()) hints.addText(waypoint);
    hints.addText("Drag to move the waypoint");
  } else {
    hints.addText("Double click or Shift+click to add a waypoint");
    hints.addText("X: commands");
    hints.addText("E: commit");
  }
  getHUDManager()->SetHintStrings(hints, false);
}

void PathMode::onConfirmButton() {
  VorskManager* manager = match();
  if (manager == nullptr || dragState != 0) return;
  // Committing stays reachable after the game is over, although addWaypointAt refuses edits then.
  if (!(manager->isInPlanningPhase() || manager->isGameOver())) return;
  if (inTutorial() && getHUDManager()->IsShowingIM()) return;
  switchTo(kCommitMode);
}

void PathMode::onCommandButton() {
  InputController_c* input = InputController_c::Instance();
  // A mouse that moved since the press, or a message on screen, ends this silently. "Locked" is
  // kept for a request that the unit's state or a drag refuses.
  if ((input != nullptr && input->MouseMovedSincePress()) || getHUDManager()->IsShowingIM()) return;
  Player* unit = selectedUnit();
  if (unit != nullptr && PlanEditor::getHostageMoveState(unit) <= 1 && dragState != 2) {
    // Set before the switch, so the flag is already in place while the mode change runs.
    wheelRequested = true;
    switchTo(kCommandWheelMode);
  } else {
    playSound("Locked");
  }
}

void PathMode::onLockButton() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  std::int32_t count = 0;
  planEditor->isPlanFull(&count, 0);
  Plan* plan = planEditor->getCurrent().getPlan();
  const std::int32_t edges = plan != nullptr ? plan->edges.Count() : 0;
  (void)count;
  // The limit blocks only showing the handle. At 96 edges a hidden handle stays hidden with
  // "Locked" and the hint, while a shown one can still be hidden.
  if (!handleShown && edges >= kLockEdgeLimit) {
    playSound("Locked");
    hintShown = true;
    hintTime = static_cast<std::int32_t>(nowMs());
    return;
  }
  setHandleShown(!handleShown);
  refreshLockButton(handleShown);
}

void PathMode::onUndoButton() {
  // As in addWaypointAt, held input is released first and the undo must be asked for again.
  if (anyHeldInput()) {
    releaseHeldInput();
    return;
  }
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || !canUndo()) {
    playSound("Locked");
    return;
  }
  planEditor->deleteLastWaypoint();
  playSound("Undo");
  getHUDManager()->EnableUndoButton(canUndo());
  setHandleShown(false);
  refreshLockButton(handleShown);
}

// Runs the normal undo, then looks for the earlier waypoint among the start waypoints of the
// plan's edges.
void PathMode::undoKeepingSelection() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  Waypoint* kept = planEditor->getCurrent().getWaypoint();
  // The serial is copied before the undo because the undo may delete the waypoint. Afterwards kept
  // may be compared with null but not followed.
  const std::uint32_t serial = kept != nullptr ? kept->serial : 0;
  onUndoButton();
  Plan* plan = planEditor->getCurrent().getPlan();
  if (plan == nullptr || kept == nullptr) return;
  for (PlanEdge* edge : plan->edges) {
    if (edge->getStartWaypoint().serial == serial) {
      planEditor->selectWaypoint(&edge->getStartWaypoint(), plan, edge);
      return;
    }
  }
  // The waypoint did not survive the undo, so the selection falls back to the current one.
  selectCurrentWaypoint();
}

void PathMode::registerInputs() {
  registerCycleInputs();
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  for (int action : {kActionCommit, kActionWheel, kActionWheelAlt, kActionUndo, kActionLock,
                     kActionUndoKeep, kActionTogglePlanShown}) {
    // All actions share one handler, which tells them apart by the event's userValueA. A new
    // action needs both an entry in the list above and a case in onKeyAction.
    input->AddCaller(this, &PathMode::onKeyAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION, action,
                     qvl::INPUT_PRESSED, false, action);
  }
}

void PathMode::onKeyAction(const qvl::InputInformation_c* event) {
  switch (event->userValueA) {
    case kActionCommit:
      onConfirmButton();
      break;
    case kActionWheel:
    case kActionWheelAlt:
      onCommandButton();
      break;
    case kActionUndo:
      onUndoButton();
      break;
    case kActionLock:
      if (canUseLockButton()) onLockButton();
      break;
    case kActionUndoKeep:
      undoKeepingSelection();
      break;
    case kActionTogglePlanShown:
      if (!inTutorial()) {
        // Flips the flag between 0 and 1. While it is nonzero, releaseAt adds no waypoints for
        // this unit.
        if (Player* unit = selectedUnit()) unit->hidePlans = unit->hidePlans != 0 ? 0 : 1;
      }
      break;
    default:
      break;
  }
}
