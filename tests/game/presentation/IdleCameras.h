// Cameras for the view's tests: they hold the camera state of the frame
// and, when a test gives one, a controller, and every other call does
// nothing. No intro camera runs.
#pragma once

#include "game/presentation/scene/ViewCameras.h"

class IdleCameras : public ViewCameras_c {
 public:
  void SetController(CameraControllerBase_c*) override {}
  void BlendToController(CameraControllerBase_c*, float) override {}
  CameraControllerBase_c* GetController() const override { return controller; }
  void Update(float) override {}
  const CameraState_s& GetState() const override { return state; }
  void UpdateWheelZoom(bool) override {}
  void SetCameraBounds(const qvl::Vector3_s&, const qvl::Vector3_s&) override {}
  void PanCamera(float, float, float) override {}
  void SetCameraPanEnabled(bool) override {}
  void ResetCamera() override {}
  void SettleCamera() override {}
  void RestartIntroCamera() override {}
  bool HasIntroCamera() const override { return false; }
  bool IsIntroCameraFinished() const override { return false; }
  void EndIntroCamera() override {}
  void SkipIntroCamera() override {}
  void UpdateIntroCamera(bool) override {}

  CameraState_s state;
  CameraControllerBase_c* controller = nullptr;
};
