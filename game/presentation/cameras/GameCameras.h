// GameCameras_c: the game render view's cameras: the current controller.
#pragma once

#include <memory>

#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/scene/ViewCameras.h"

class GameCameras_c final : public ViewCameras_c {
 public:
  void SetController(CameraController_c* controller, float seconds) override;
  CameraController_c* GetController() const override { return m_controller.get(); }

 private:
  std::unique_ptr<CameraController_c> m_controller;
};
