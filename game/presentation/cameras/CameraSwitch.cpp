#include "game/presentation/cameras/CameraSwitch.h"

#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/scene/GameRenderView.h"

namespace {

// Hands the controller to the view's cameras; a view without cameras has no
// use for it.
void giveController(GameRenderView_c* view, CameraControllerBase_c* controller) {
  if (ViewCameras_c* cameras = view->GetCameras())
    cameras->BlendToController(controller, 1.0f);
  else
    delete controller;
}

}  // namespace

void switchCamera(const CameraSwitch_s& request) {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (!view || request.kind == view->GetCameraType()) return;
  VorskManager* manager = VorskManager::getInstance();
  switch (request.kind) {
    case CAM_DEBUG:
      view->SetCameraType(CAM_DEBUG);
      break;
    case CAM_ORBITAL:
      if (manager) manager->setKillCameraFlags(false);
      giveController(view, new OrbitalCameraController_c());
      view->SetCameraType(CAM_ORBITAL);
      break;
    case CAM_TOP_DOWN: {
      if (manager) manager->setKillCameraFlags(false);
      auto* controller = new TopDownCameraController_c();
      if (request.mode == 1 && manager) {
        const VorskManager::CameraTarget_s target = manager->getSavedCameraTarget();
        controller->FocusOn(target.x, target.z, manager->getSavedCameraDistance());
      }
      giveController(view, controller);
      view->SetCameraType(CAM_TOP_DOWN);
      if (manager) manager->updateWorldBounds();
      break;
    }
    case CAM_STANCE:
      if (manager) manager->setKillCameraFlags(false);
      giveController(view, new StanceCameraController_c());
      view->SetCameraType(CAM_STANCE);
      break;
    case CAM_KILL: {
      if (!manager) return;
      if (CameraController_c* current = asCameraController(view->GetCameraController())) {
        const CameraTarget_s target = current->GetTarget();
        manager->setSavedCamera(target.x, target.y, target.z, current->GetDistance());
      }
      if (request.mode == 1) {
        if (!manager->pickKillCameraSubject(request.mode, request.unitParameter, true,
                                            request.flag))
          return;
      } else {
        bool found = false;
        for (std::int32_t i = 0; i < manager->getUnitCount() && !found; ++i)
          found = manager->pickKillCameraSubject(request.mode, request.unitParameter, false,
                                                 request.flag);
        if (!found) return;
        manager->goToPreviousTurn(0);
      }
      manager->setKillCameraFlags(true);
      if (InputController_c* controller = InputController_c::Instance())
        controller->SetMode(InputController_c::kModeKillCamera, 0.0f);
      giveController(view, new KillCameraController_c());
      view->SetCameraType(CAM_KILL);
      break;
    }
    default:
      view->SetCameraType(CAM_NONE);
      break;
  }
}
