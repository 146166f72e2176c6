#include "game/presentation/cameras/GameCameras.h"

void GameCameras_c::SetController(CameraController_c* controller, float /*seconds*/) {
  m_controller.reset(controller);
}
