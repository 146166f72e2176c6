// GameCameras_c: the game render view's cameras: the camera manager and the
// current controller, which it owns.
#pragma once

#include <memory>

#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/cameras/CameraManager.h"
#include "game/presentation/cameras/IntroCamera.h"
#include "game/presentation/scene/ViewCameras.h"

class GameCameras_c final : public ViewCameras_c {
 public:
  GameCameras_c();
  // The manager goes before the controller, unlinking it from its node.
  ~GameCameras_c() override;

  void SetController(CameraControllerBase_c* controller) override;
  void BlendToController(CameraControllerBase_c* controller, float seconds) override;
  CameraControllerBase_c* GetController() const override { return m_controller.get(); }
  void Update(float frameSeconds) override { m_manager->Update(frameSeconds); }
  const CameraState_s& GetState() const override { return m_manager->GetState(); }
  void UpdateWheelZoom(bool blocked) override;
  void SetCameraBounds(const qvl::Vector3_s& minimum, const qvl::Vector3_s& maximum) override;
  void PanCamera(float dx, float dy, float dz) override;
  void SetCameraPanEnabled(bool enabled) override;
  void ResetCamera() override;
  void SettleCamera() override { m_manager->Settle(); }
  void RestartIntroCamera() override;
  bool HasIntroCamera() const override { return m_intro != nullptr; }
  bool IsIntroCameraFinished() const override { return m_intro && m_intro->IsFinished(); }
  void EndIntroCamera() override { m_intro.reset(); }
  void SkipIntroCamera() override {
    if (m_intro) m_intro->Skip();
  }
  void UpdateIntroCamera(bool startSpinning) override;
  IntroCamera_c* GetIntroCamera() const { return m_intro.get(); }

  CameraManager_c& GetManager() { return *m_manager; }

 private:
  // Deletes the current controller unless it is the new one.
  void Replace(CameraControllerBase_c* controller);

  std::unique_ptr<CameraManager_c> m_manager;
  std::unique_ptr<CameraControllerBase_c> m_controller;
  std::unique_ptr<IntroCamera_c> m_intro;
};
