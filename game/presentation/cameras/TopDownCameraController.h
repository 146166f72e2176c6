// TopDownCameraController_c: the planning and playback camera, looking 70
// degrees down at the level. Zoom moves it between its least and greatest
// distance, pan gives it momentum, drag moves its target; the focus
// operations look at a point for a while and go back to where it looked
// before, and keepSelectedWaypointInView follows the waypoint being placed.
#pragma once

#include "game/presentation/cameras/CameraController.h"

class TopDownCameraController_c : public CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  static constexpr float kPitch = 1.2217305f;
  // Looks at the middle of the match's game zone (else at (500, 40, 500))
  // from its greatest distance, which frames the zone's height, and hands
  // the input controller its zoom limits.
  TopDownCameraController_c();
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }

  // dz comes nearer, within the distance limits.
  void Zoom(float dx, float dy, float dz) override;
  // (dx, dy) becomes the pan momentum along the ground.
  void Pan(float dx, float dy, float dz) override;
  // Moves the target along the ground against the pointer.
  void Drag(float dx, float dy, float unused) override;

  float GetMinimumDistance() const { return m_minimumDistance; }
  float GetMaximumDistance() const { return m_maximumDistance; }
  bool IsFocused() const { return m_focused; }

  // Looks at the ground point (x, y) from the distance, keeping the
  // target's height. The first focus keeps the target and distance it
  // replaces, for RestoreFocus.
  void FocusOn(float x, float y, float distance);
  // FocusOn from the distance at which an area of the size fills the view's
  // height.
  void FocusOnArea(float x, float y, float size);
  // Back to the target and distance before the first focus; nothing when
  // not focused.
  void RestoreFocus();
  // Moves the target so that the selected unit's selected waypoint lies in
  // view, well inside the edge it was beyond; nothing while focused.
  void keepSelectedWaypointInView();

 private:
  float m_minimumDistance = 150.0f;
  float m_maximumDistance = 1500.0f;
  bool m_focused = false;
  qvl::Vector3_s m_savedTarget;
  float m_savedDistance = 0.0f;
};

// The controller when it is a top-down controller, else null.
TopDownCameraController_c* asTopDownCameraController(CameraControllerBase_c* controller);
