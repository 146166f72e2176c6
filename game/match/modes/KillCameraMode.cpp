/*
 * Holds the game in the kill camera view and restores planning afterwards. What enter changes,
 * namely the time displays, the turn pause, playback tracking and the camera input, exit puts
 * back, so the two must run in pairs. A release or the delete action calls leave, which switches
 * the camera and pauses at once but asks the controller for the previous mode after a delay. The
 * mode stays current until then, and exit runs when the change takes place.
 */
#include "game/match/modes/KillCameraMode.h"

#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/CameraSwitch.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sim/TurnRecord.h"
#include "game/ui/HUDManager.h"

namespace {

constexpr int kActionDelete = 3;
constexpr int kCallerLevel = 2;
constexpr int kEventKillCamera = 79;
constexpr int kEventKillCameraLeft = 37;
// The held-input flag a hidden interface sets.
constexpr int kHideFlag = 6;

// Back to the top-down camera where it was before the kill camera.
void backToTopDown() {
  switchCamera({CAM_TOP_DOWN, 1, 0, 0});
}

// The view adds up these deltas: the -1 from enter is balanced by the +1 from exit.
void addCameraInput(int delta) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->AddCameraInput(delta);
}

}  // namespace

void KillCameraMode::enter(int previous) {
  HUDManager_c* hud = getHUDManager();
  hud->EnableTimeBar(false);
  hud->EnableTimeReadout(false);
  addCameraInput(-1);
  VorskManager* manager = match();
  if (manager != nullptr) {
    manager->setDisableTurnPause(true);
    manager->resetKillCamFrameCounter();
    manager->trackFirstPlayback = true;
  }
  // Cleared on every entry, or leave would do nothing on the second visit.
  leaving = false;
  ActionModeBase::enter(previous);
  hud->EnableConfirmButton(false);
  playSound("KillCam");
  TutorialManager_c::SetKillCamEntered(true);
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEventType(kEventKillCamera);
}

void KillCameraMode::exit(int next) {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    statistics->AddToStatistic(statid::kKillCamerasWatched, 1.0);
  VorskManager* manager = match();
  if (manager != nullptr) {
    manager->setDisableTurnPause(false);
    manager->trackFirstPlayback = false;
    const TurnRecord* record = manager->getCurrentTurnRecord();
    // Review mode resumes at the time of the current turn record. Other modes, or review without a
    // record, start from the beginning of the turn.
    if (next == kReviewMode && record != nullptr)
      manager->goToTime(record->time);
    else
      manager->goToTurnStart();
  }
  HUDManager_c* hud = getHUDManager();
  hud->EnableTimeBar(true);
  hud->EnableTimeReadout(true);
  addCameraInput(1);
  // After leave the camera is already top-down. This covers a mode change that did not come
  // through leave.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance();
      view != nullptr && view->GetCameraType() == CAM_KILL)
    backToTopDown();
  ActionModeBase::exit(next);
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventType(kEventKillCameraLeft);
}

void KillCameraMode::releaseAt(const GroundPoint& point, bool fromPointer) {
  ActionModeBase::releaseAt(point, fromPointer);
  // In tutorials a click does not leave, though the delete action still does.
  if (!inTutorial()) leave();
}

void KillCameraMode::leave() {
  // The mode lives on for the delay, so further clicks can arrive; without the flag each would
  // repeat the camera switch and the request.
  if (leaving) return;
  leaving = true;
  backToTopDown();
  if (VorskManager* manager = match()) manager->pause();
  if (InputController_c* input = InputController_c::Instance())
    input->SetMode(getPreviousMode(), kLeaveDelayMs);
}

void KillCameraMode::hideInterface() {
  if (InputController_c* input = InputController_c::Instance())
    input->GetButtonState().flags[kHideFlag] = true;
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void KillCameraMode::registerInputs() {
  if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance()) {
    input->AddCaller(this, &KillCameraMode::onDelete, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                     kActionDelete, qvl::INPUT_PRESSED, false);
  }
}

void KillCameraMode::onDelete(const qvl::InputInformation_c*) {
  leave();
}
