/*
 * Owns the current controller and passes the view's camera requests on to it or to the manager. A
 * controller given to SetController or BlendToController belongs to this object from then on, and
 * the one before it is deleted before the manager hears of the new one. The intro camera calls
 * back into the same two methods when it is made and when it is destroyed, so its lifetime also
 * switches cameras.
 */
#include "game/presentation/cameras/GameCameras.h"

#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "game/presentation/cameras/CameraTutorialHook.h"
#include "game/presentation/cameras/GameCameraControllers.h"

GameCameras_c::GameCameras_c() : m_manager(std::make_unique<CameraManager_c>()) {}

GameCameras_c::~GameCameras_c() {
  // The intro camera hands over to a top-down camera while the manager is
  // still there.
  m_intro.reset();
  m_manager.reset();
  m_controller.reset();
}

void GameCameras_c::Replace(CameraControllerBase_c* controller) {
  // Resetting a unique_ptr to the pointer it already holds would delete the controller and keep
  // its dangling address, hence the test. Null deletes the current controller and leaves none.
  if (controller != m_controller.get()) m_controller.reset(controller);
}

void GameCameras_c::SetController(CameraControllerBase_c* controller) {
  Replace(controller);
  m_manager->SetController(controller);
}

void GameCameras_c::BlendToController(CameraControllerBase_c* controller, float seconds) {
  Replace(controller);
  m_manager->BlendToController(controller, seconds);
}

void GameCameras_c::UpdateWheelZoom(bool blocked) {
  qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  if (blocked || input == nullptr || input->mouse == nullptr) return;
  const float w = input->mouse->wheel * 2.0f;
  // An open debug menu keeps the wheel to itself; returning before the events means that scrolling
  // in it does not count as a zoom for the tutorial.
  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    if (qvl::DebugMenu_c* menu = graphics->GetDebugMenu(); menu != nullptr && menu->IsOpen())
      return;
  }
  if (w > 0.0f) postCameraTutorialEvent(kCameraZoomedIn);
  if (w < 0.0f) postCameraTutorialEvent(kCameraZoomedOut);
  if (m_controller) m_controller->ZoomBy(0.0f, 0.0f, w);
}

void GameCameras_c::SetCameraBounds(const qvl::Vector3_s& minimum,
                                    const qvl::Vector3_s& maximum) {
  if (m_controller) m_controller->SetBounds(minimum, maximum);
}

void GameCameras_c::PanCamera(float dx, float dy, float dz) {
  if (m_controller) m_controller->PanBy(dx, dy, dz);
}

void GameCameras_c::SetCameraPanEnabled(bool enabled) {
  if (m_controller) m_controller->SetPanEnabled(enabled);
}

void GameCameras_c::ResetCamera() {
  if (CameraController_c* controller = asCameraController(m_controller.get()))
    controller->SnapToTargets();
}

void GameCameras_c::RestartIntroCamera() {
  // The old intro must end first: its destructor installs a top-down controller, which would
  // replace the new intro's controller if the assignment below did the deleting.
  m_intro.reset();
  m_intro = std::make_unique<IntroCamera_c>(*this);
}

void GameCameras_c::UpdateIntroCamera(bool startSpinning) {
  // A finished intro stays as long as startSpinning holds; it is removed on the first call without
  // it.
  if (!m_intro && startSpinning)
    m_intro = std::make_unique<IntroCamera_c>(*this);
  else if (m_intro && !startSpinning && m_intro->IsFinished())
    m_intro.reset();
}
