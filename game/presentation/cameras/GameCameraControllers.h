// The controllers of the game's camera types, as far as they are built yet:
// the fixed controller with the stance camera, and the kill, orbital and
// top-down cameras on CameraController_c. Each has a type record under its
// parent's, so that the checked casts see a class and its subclasses as one
// range.
#pragma once

#include "game/presentation/cameras/CameraController.h"

class FixedCameraController_c : public CameraControllerBase_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
};

class StanceCameraController_c : public FixedCameraController_c {};

class KillCameraController_c : public CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
};

class OrbitalCameraController_c : public CameraController_c {};

class TopDownCameraController_c : public CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  // Looks 70 degrees down at the middle of the match's game zone (else at
  // (500, 40, 500)) from its greatest distance, which frames the zone's
  // height.
  TopDownCameraController_c();
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
  float GetMinimumDistance() const { return m_minimumDistance; }
  float GetMaximumDistance() const { return m_maximumDistance; }
  // Looks at the ground point (x, z) from the distance, keeping the
  // target's height.
  void FocusOn(float x, float z, float distance);

 private:
  float m_minimumDistance = 150.0f;
  float m_maximumDistance = 1500.0f;
};

// The controller when it is a top-down controller, else null.
TopDownCameraController_c* asTopDownCameraController(CameraControllerBase_c* controller);
