#include "game/presentation/cameras/CameraSwitch.h"

#include "game/input/InputController.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/scene/GameRenderView.h"

namespace {

constexpr float kBlendSeconds = 1.0f;

// Hands the controller to the view's cameras; a view without cameras has no
// use for it.
void giveController(GameRenderView_c* view, CameraControllerBase_c* controller) {
  if (ViewCameras_c* cameras = view->GetCameras())
    cameras->BlendToController(controller, kBlendSeconds);
  else
    delete controller;
}

// Keeps the current controller's target and distance in the match, for the
// top-down camera that follows the kill camera. A controller without them
// (the stance camera) leaves what was kept before.
void saveCurrentCamera(GameRenderView_c* view, PresentedMatch& match) {
  if (CameraController_c* current = asCameraController(view->GetCameraController())) {
    const CameraTarget_s target = current->GetTarget();
    match.setSavedCamera(target.x, target.y, target.z, current->GetDistance());
  }
}

// A request of mode 1 makes one attempt; any other up to the kill finder's
// count, then playback steps back a turn to show the kill.
bool findKill(PresentedMatch& match, const CameraSwitch_s& request) {
  if (request.mode == 1)
    return match.pickKillCameraSubject(request.mode, request.unitParameter, true, request.flag);
  bool found = false;
  for (std::int32_t i = 0; i < match.getUnitCount() && !found; ++i)
    found = match.pickKillCameraSubject(request.mode, request.unitParameter, false, request.flag);
  if (found) match.goToPreviousTurn(false);
  return found;
}

}  // namespace

void switchCamera(const CameraSwitch_s& request) {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (!view || request.kind == view->GetCameraType()) return;
  PresentedMatch* match = PresentedMatch::current();
  switch (request.kind) {
    case CAM_DEBUG:
      view->SetCameraType(CAM_DEBUG);
      break;
    case CAM_ORBITAL:
      if (match) match->setKillCameraFlags(false);
      giveController(view, new OrbitalCameraController_c());
      view->SetCameraType(CAM_ORBITAL);
      break;
    case CAM_TOP_DOWN: {
      if (match) match->setKillCameraFlags(false);
      auto* controller = new TopDownCameraController_c();
      if (request.mode == 1 && match) {
        const PresentedMatch::CameraTarget_s target = match->getSavedCameraTarget();
        controller->FocusOn(target.x, target.z, match->getSavedCameraDistance());
      }
      giveController(view, controller);
      view->SetCameraType(CAM_TOP_DOWN);
      if (match) match->updateWorldBounds();
      break;
    }
    case CAM_STANCE:
      if (match) match->setKillCameraFlags(false);
      giveController(view, new StanceCameraController_c());
      view->SetCameraType(CAM_STANCE);
      break;
    case CAM_KILL:
      if (!match) return;
      saveCurrentCamera(view, *match);
      if (!findKill(*match, request)) return;
      match->setKillCameraFlags(true);
      if (InputController_c* controller = InputController_c::Instance())
        controller->SetMode(InputController_c::kModeKillCamera, 0.0f);
      giveController(view, new KillCameraController_c());
      view->SetCameraType(CAM_KILL);
      break;
    default:
      // 5 and above name no camera; a negative number is kept as it is.
      view->SetCameraType(request.kind >= 5 ? CAM_NONE : request.kind);
      break;
  }
}
