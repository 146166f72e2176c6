/*
 * Drives the match playback from keys and clicks: it toggles play, jumps to the start of the turn,
 * steps between turns and selects a unit by a click without a drag. Each key reaches onAction,
 * which calls one operation on the match manager or the input controller. Press, drag and release
 * share the dragged flag to tell a click from a drag, and selectedHere then holds togglePlay back
 * until the next press or exit. The unit's id is remembered when playback is toggled on, so that
 * backToTurnStart can select it again.
 */
#include "game/match/modes/PlaybackMode.h"

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"

namespace {

// The playback mode's input actions (keyboard defaults in brackets).
constexpr int kActionConfirm = 0;         // E
constexpr int kActionTurnStart = 5;       // Z
constexpr int kActionTurnStartPad = 57;
constexpr int kActionPlayPause = 51;      // C
constexpr int kActionPlayPausePad = 55;
constexpr int kActionPreviousTurn = 16;   // A
constexpr int kActionNextTurn = 17;       // D
constexpr int kActionTogglePlanShown = 13;  // P
constexpr int kCallerLevel = 2;

}  // namespace

void PlaybackMode::enter(int previous) {
  ActionModeBase::enter(previous);
  VorskManager* manager = match();
  // Entering toggles playback at once, except in a tutorial or on return from the commit mode.
  // This works because exit has cleared selectedHere, which would make togglePlay return early.
  if (!inTutorial() && previous != kCommitMode) togglePlay();
  if (!inTutorial() && manager != nullptr)
    getHUDManager()->EnableConfirmButton(manager->isInPlanningPhase() && !manager->isGameOver());
}

void PlaybackMode::exit(int next) {
  ActionModeBase::exit(next);
  selectedHere = false;
}

void PlaybackMode::dragTo(const GroundPoint& point) {
  ActionModeBase::dragTo(point);
  // One drag call marks the whole press as a drag, so the release that follows selects nothing.
  dragged = true;
}

void PlaybackMode::pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
                           bool shiftHeld) {
  ActionModeBase::pressAt(point, fromPointer, doublePress, shiftHeld);
  dragged = false;
  selectedHere = false;
}

// Selects the unit under the cursor after a press without a drag. Units with friendlyAI set, units
// that may not be selected, and visits that came from the review mode are left out.
void PlaybackMode::releaseAt(const GroundPoint& point, bool fromPointer) {
  ActionModeBase::releaseAt(point, fromPointer);
  PlanEditor* planEditor = editor();
  if (!dragged && getPreviousMode() != kReviewMode && planEditor != nullptr) {
    Player* hovered = planEditor->getMouseOver().getUnit();
    if (hovered != nullptr && hovered->friendlyAI == 0 && PlanEditor::canSelectUnit(*hovered)) {
      planEditor->selectUnit(hovered, false);
      selectedHere = true;
    }
  }
  dragged = false;
}

void PlaybackMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void PlaybackMode::refreshHints() {
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addTextId(qvl::hashString("STR_HINT_PLAYBACK"));
  getHUDManager()->SetHintStrings(hints, false);
}

void PlaybackMode::onConfirmButton() {
  VorskManager* manager = match();
  if (manager == nullptr) return;
  switchTo(kCommitMode);
  // The playing flag is read after the switch, so a match that is no longer running by then is not
  // paused again.
  if (manager->playing) manager->pause();
}

// Does nothing while a message is shown or after a click has selected a unit here.
void PlaybackMode::togglePlay() {
  if (getHUDManager()->IsShowingIM() || selectedHere) return;
  VorskManager* manager = match();
  if (manager == nullptr) return;
  if (!manager->playing) {
    Player* unit = selectedUnit();
    // Recorded only when playback is about to start, so pausing doesn't overwrite the unit chosen
    // before it. -1 stands for no unit.
    rememberedUnitId = unit != nullptr ? unit->getId() : -1;
  }
  if (InputController_c* input = InputController_c::Instance()) input->TogglePlayback();
}

// Rewinds to the start of the turn while keeping the unit selection and the running state. If unit
// 7 was selected when play began and the selection has since been lost, unit 7 is selected again.
void PlaybackMode::backToTurnStart() {
  VorskManager* manager = match();
  PlanEditor* planEditor = editor();
  if (manager == nullptr || planEditor == nullptr) return;
  playSound("Restart");
  Player* unit = selectedUnit();
  // The current selection wins over the remembered id. Both are taken as ids before the jump,
  // since a pointer would not outlive the rebuilt world.
  const std::int32_t reselect = unit != nullptr ? unit->getId() : rememberedUnitId;
  rememberedUnitId = -1;
  // Read before the jump so that playback goes on afterwards only if it was running.
  const bool wasPlaying = manager->playing;
  manager->goToCurrentTurnStartOfPlayback();
  // The world is rebuilt at the turn start: the unit is found again by id.
  if (WorldObject* found = manager->getUnitById(reselect))
    planEditor->select({found, static_cast<Player*>(found)->getFirstPlan(), nullptr, nullptr});
  if (wasPlaying) manager->play();
}

void PlaybackMode::previousTurn() {
  VorskManager* manager = match();
  if (manager == nullptr || inTutorial()) return;
  // At time 0 there is no earlier turn, so the key answers with "Locked".
  if (manager->playbackTime <= 0.0f) {
    playSound("Locked");
    return;
  }
  manager->goToPreviousTurn(false);
  manager->setDisableTurnPause(false);
  playSound("CycleTurn");
  releaseHeldInput();
}

void PlaybackMode::nextTurn() {
  VorskManager* manager = match();
  if (manager == nullptr || inTutorial()) return;
  // With turn number 5, index 4 may still step forward while index 5 is refused.
  if (manager->getPlaybackTurnIndex() >= manager->getTurnNumber()) {
    playSound("Locked");
    return;
  }
  manager->goToNextTurn(false);
  // Turn pauses are switched back on after the jump, as in previousTurn.
  manager->setDisableTurnPause(false);
  playSound("CycleTurn");
  releaseHeldInput();
}

void PlaybackMode::registerInputs() {
  registerUnitCycleInputs();
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  for (int action : {kActionConfirm, kActionTurnStart, kActionTurnStartPad, kActionPlayPause,
                     kActionPlayPausePad, kActionPreviousTurn, kActionNextTurn,
                     kActionTogglePlanShown}) {
    // The action number is also handed over as the last argument, and onAction picks the operation
    // by userValueA. The keyboard and pad actions for one operation share a case there.
    input->AddCaller(this, &PlaybackMode::onAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION, action,
                     qvl::INPUT_PRESSED, false, action);
  }
}

void PlaybackMode::onAction(const qvl::InputInformation_c* event) {
  switch (event->userValueA) {
    case kActionConfirm:
      onConfirmButton();
      break;
    case kActionTurnStart:
    case kActionTurnStartPad:
      backToTurnStart();
      break;
    case kActionPlayPause:
    case kActionPlayPausePad:
      togglePlay();
      break;
    case kActionPreviousTurn:
      previousTurn();
      break;
    case kActionNextTurn:
      nextTurn();
      break;
    case kActionTogglePlanShown:
      if (!inTutorial()) {
        if (Player* unit = selectedUnit()) unit->hidePlans = unit->hidePlans != 0 ? 0 : 1;
      }
      break;
    default:
      break;
  }
}
