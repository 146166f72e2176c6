/*
 * Lets the finished match be watched again. On entry the match is put into its replaying state,
 * and the camera and the confirm button are set up according to the mode that came before. Each
 * update then compares the match with the values stored last time, so most reactions run only on a
 * change, and the hints are rebuilt at those moments. One hover test on fallen units decides
 * between the kill camera and the view counter. Leaving resets the counter, clears the replaying
 * state and pauses playback.
 */
#include "game/match/modes/ReviewMode.h"

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/presentation/cameras/CameraSwitch.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

namespace {

constexpr int kActionConfirm = 0;    // E
constexpr int kActionViewCycle = 4;  // Return
constexpr int kCallerLevel = 2;
constexpr int kOnlineMatch = 3;
constexpr int kCampaignMatch = 1;
// The held-input flag that keeps the hints down.
constexpr int kHintsHeldFlag = 7;
// The confirm button's look in the review.
const std::uint32_t kConfirmReview = qvl::hashString("STR_REVIEW_DONE");

void setCameraControl(bool enabled) {
  if (MatchPresentation* view = MatchPresentation::attached()) view->setCameraControl(enabled);
}

void setCameraPanning(bool enabled) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetCameraPanEnabled(enabled);
}

void frameUnits() {
  if (InputController_c* input = InputController_c::Instance())
    input->FrameUnits(false, true, true);
}

}  // namespace

// Null stands for every refusal: no editor, no unit under the pointer, a unit still in play, or a
// closed tutorial step. releaseAt acts only on a unit and cycleView only on null, so one hover
// never allows both.
Player* ReviewMode::fallenUnitHovered() {
  PlanEditor* planEditor = editor();
  Player* unit = planEditor != nullptr ? planEditor->getMouseOver().getUnit() : nullptr;
  if (unit == nullptr || !unit->isOutOfPlay() || !isTutorialStepOpenForInput()) return nullptr;
  return unit;
}

void ReviewMode::enter(int previous) {
  ActionModeBase::enter(previous);
  setCameraPanning(false);
  HUDManager_c* hud = getHUDManager();
  hud->EnableTimeBar(true);
  hud->SetLockButtonMode(false, false);
  VorskManager* manager = match();
  if (manager == nullptr) return;
  manager->setGameOver(true);
  manager->playingReplay = true;
  manager->setReviewCounter(0);
  manager->deleteCurrentTurnRecord();
  if (previous == kReplayTheatreMode) {
    // This flag is what gives cycleView its third view in an offline match.
    manager->playingReplayTheatre = true;
    cameraFree = true;
    setCameraControl(true);
  } else if (previous == kOutcomeMode) {
    Con::executef("guiPrime");
    // After the outcome an overlay may still be up, so framing waits: update does it once, when
    // the overlay goes away.
    startFramed = false;
    noteShown = true;
    setCameraControl(false);
  } else if (previous == kReplayMode && manager->getMatchType() == kOnlineMatch &&
             !manager->playingReplayTheatre) {
    cameraFree = false;
    noteShown = true;
  } else {
    cameraFree = true;
    setCameraControl(true);
  }
  // Coming from the outcome mode, the framing and the confirm button are left to update.
  if (previous != kOutcomeMode) {
    startFramed = true;
    frameUnits();
    hud->SetConfirmButtonMode(kConfirmReview);
    hud->EnableConfirmButton(true);
  }
  // Seeded with the present state, so the first update does not take an old value for a change.
  lastPlaying = manager->playing;
  lastOverlay = manager->isFrontEndOverlay();
  refreshHints();
  if (InputController_c* input = InputController_c::Instance())
    pick(toPlane(input->GetCursorPoint()));
}

void ReviewMode::exit(int next) {
  if (VorskManager* manager = match()) {
    manager->setReviewCounter(0);
    manager->playingReplay = false;
    manager->setCheckEndCons(false);
    manager->pause();
  }
  ActionModeBase::exit(next);
  setCameraPanning(true);
  getHUDManager()->EnableConfirmButton(false);
}

void ReviewMode::update() {
  ActionModeBase::update();
  VorskManager* manager = match();
  if (manager == nullptr || !isActive()) return;
  HUDManager_c* hud = getHUDManager();
  if (manager->playing != lastPlaying) {
    lastPlaying = manager->playing;
    // Camera control is the reverse of playing, and it is set only when playing changes. What
    // enter chose therefore stands until then.
    setCameraControl(!lastPlaying);
    refreshHints();
  }
  const bool overlay = manager->isFrontEndOverlay();
  if (overlay != lastOverlay) {
    // lastOverlay still holds the old value here, so true means the overlay has just closed.
    // startFramed keeps the framing to once.
    if (lastOverlay && !startFramed) {
      startFramed = true;
      frameUnits();
    }
    if (lastOverlay) {
      hud->SetConfirmButtonMode(kConfirmReview);
      hud->EnableConfirmButton(true);
      hud->EnableTimeBar(true);
    }
    lastOverlay = overlay;
    refreshHints();
  }
  PlanEditor* planEditor = editor();
  const bool hoverUnit = planEditor != nullptr && planEditor->getMouseOver().getUnit() != nullptr;
  if (hoverUnit != lastHoverUnit) {
    lastHoverUnit = hoverUnit;
    refreshHints();
  }
  // While the match plays the units are framed again on every update, and panning is off so that
  // it does not work against this. A pause gives panning back.
  if (startFramed && manager->playing) {
    frameUnits();
    setCameraPanning(false);
  } else {
    setCameraPanning(true);
  }
}

void ReviewMode::refreshHints() {
  VorskManager* manager = match();
  InputController_c* input = InputController_c::Instance();
  // Returning here leaves the shown hints as they are, and tipShown unset, so the tip is not used
  // up while it could not be seen.
  if (manager == nullptr || manager->isFrontEndOverlay() ||
      (input != nullptr && input->GetButtonState().flags[kHintsHeldFlag]))
    return;
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  PlanEditor* planEditor = editor();
  const bool hovered = planEditor != nullptr && planEditor->getMouseOver().getUnit() != nullptr;
  // Playing outranks hovering: the unit hint needs a paused match. Otherwise the first refresh
  // shows the tip and each later one the play hint with a line for the match's kind.
  if (manager->playing || !hovered) {
    if (tipShown) {
      hints.addTextId(qvl::hashString("STR_REVIEW_PLAY"));
      hints.addTextId(qvl::hashString(manager->getMatchType() == kCampaignMatch
                                          ? "STR_REVIEW_CAMPAIGN"
                                          : "STR_REVIEW_SKIRMISH"));
    } else {
      hints.addTextId(qvl::hashString("STR_REVIEW_TIP"));
      tipShown = true;
    }
  } else {
    hints.addTextId(qvl::hashString("STR_REVIEW_UNIT"));
  }
  getHUDManager()->SetHintStrings(hints, false);
}

void ReviewMode::releaseAt(const GroundPoint&, bool) {
  // The base release does not run: the review selects nothing.
  Player* fallen = fallenUnitHovered();
  if (fallen == nullptr) return;
  switchCamera({CAM_KILL, 1, fallen->getId(), 0});
  if (VorskManager* manager = match()) manager->makeCurrentTurnRecord();
}

void ReviewMode::cycleView() {
  VorskManager* manager = match();
  if (manager == nullptr || fallenUnitHovered() != nullptr) return;
  // Offline the counter runs 0, 1, 0, since 2 wraps. Online or in the replay theatre it runs 0, 1,
  // 2, 0, since 3 wraps.
  std::int32_t counter = manager->getReviewCounter() + 1;
  const bool threeViews = manager->getMatchType() == kOnlineMatch || manager->playingReplayTheatre;
  if ((!threeViews && counter == 2) || counter > 2) counter = 0;
  manager->setReviewCounter(counter);
}

void ReviewMode::hideInterface() {
  if (InputController_c* input = InputController_c::Instance()) {
    // The reference matters: the flags are cleared in place, including the one that makes
    // refreshHints return early.
    for (bool& flag : input->GetButtonState().flags) flag = false;
  }
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void ReviewMode::onConfirmButton() {
  playSound("Done");
  getHUDManager()->EnableConfirmButton(false);
  if (InputController_c* input = InputController_c::Instance()) input->Prime();
}

void ReviewMode::registerInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  // The action is passed twice, the second time as the user value that onAction reads to tell the
  // two apart. A third action would also need its own branch there, or it would cycle the view.
  for (int action : {kActionConfirm, kActionViewCycle}) {
    input->AddCaller(this, &ReviewMode::onAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION, action,
                     qvl::INPUT_PRESSED, false, action);
  }
}

void ReviewMode::onAction(const qvl::InputInformation_c* event) {
  if (event->userValueA == kActionConfirm)
    onConfirmButton();
  else
    cycleView();
}
