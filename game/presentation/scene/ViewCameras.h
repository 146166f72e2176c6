// ViewCameras_c: what the game render view asks of its cameras. The cameras
// sit on a floor above the scene, so the view reaches them only through this
// interface; the game gives the view its cameras at start-up
// (GameRenderView_c::SetCameras). A view without cameras keeps no controller.
// The cameras own the current controller: a controller that is replaced is
// deleted (a blend still running from it keeps its last description).
#pragma once

#include "engine/core/math/MathTypes.h"
#include "game/presentation/scene/CameraState.h"

class CameraControllerBase_c;

class ViewCameras_c {
 public:
  virtual ~ViewCameras_c() = default;

  // Takes the controller and cuts to it.
  virtual void SetController(CameraControllerBase_c* controller) = 0;
  // Takes the controller and blends to it over the seconds.
  virtual void BlendToController(CameraControllerBase_c* controller, float seconds) = 0;
  virtual CameraControllerBase_c* GetController() const = 0;
  // The camera manager's update, once per view update.
  virtual void Update(float frameSeconds) = 0;
  // The camera of the frame.
  virtual const CameraState_s& GetState() const = 0;
  // The mouse-wheel zoom of a frame: ZoomBy(0, 0, 2 x the wheel's movement)
  // on the current controller, and the tutorial told of a zoom in or out,
  // unless blocked (an IM is up, or the map preview shows) or the debug menu
  // is open.
  virtual void UpdateWheelZoom(bool blocked) = 0;
  // On the current controller: SetBounds, PanBy, the pan switch.
  virtual void SetCameraBounds(const qvl::Vector3_s& minimum, const qvl::Vector3_s& maximum) = 0;
  virtual void PanCamera(float dx, float dy, float dz) = 0;
  virtual void SetCameraPanEnabled(bool enabled) = 0;
  // The current controller's softened values jump to their targets.
  virtual void ResetCamera() = 0;
  // Running blends end and every active controller's softened values jump
  // to their targets: the camera where it was heading.
  virtual void SettleCamera() = 0;

  // The intro camera of a match's start. Restarting ends a running one and
  // makes a new one; ending one hands over to the top-down camera; a skip
  // finishes it.
  virtual void RestartIntroCamera() = 0;
  virtual bool HasIntroCamera() const = 0;
  virtual bool IsIntroCameraFinished() const = 0;
  virtual void EndIntroCamera() = 0;
  virtual void SkipIntroCamera() = 0;
  // The view's update, before the softened values move: with the setting
  // "Start Spinning" on a missing intro camera is made, with it off a
  // finished one ends.
  virtual void UpdateIntroCamera(bool startSpinning) = 0;
};
