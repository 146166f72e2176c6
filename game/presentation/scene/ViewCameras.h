// ViewCameras_c: what the game render view asks of its cameras. The cameras
// sit on a floor above the scene, so the view reaches them only through this
// interface; the game gives the view its cameras at start-up
// (GameRenderView_c::SetCameras). A view without cameras keeps no controller.
#pragma once

class CameraController_c;

class ViewCameras_c {
 public:
  virtual ~ViewCameras_c() = default;

  // Takes the controller and blends to it over the seconds.
  virtual void SetController(CameraController_c* controller, float seconds) = 0;
  virtual CameraController_c* GetController() const = 0;
};
