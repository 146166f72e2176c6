// The controllers of the game's camera types besides the top-down one: the
// fixed controller with the stance camera over the selected unit's
// shoulder, the kill camera that shows the match's framing of a kill, and
// the orbital camera circling a point and following the selected unit. Each
// has a type record under its parent's, so that the checked casts see a
// class and its subclasses as one range.
#pragma once

#include "game/match/KillCameraRig.h"
#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/cameras/TopDownCameraController.h"

class FixedCameraController_c : public CameraControllerBase_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
};

class StanceCameraController_c : public FixedCameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  StanceCameraController_c();
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
  // Looks past the selected unit's right side from 10 units behind it; with
  // no unit selected the description stays.
  void Update(CameraDesc_s& description) override;
};

class KillCameraController_c : public CameraController_c, public KillCameraRig {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  KillCameraController_c();
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
  // Lets the match's director place the camera for the kill shown (not
  // while the pause menu is up) and eases to the view it sets.
  void Update(CameraDesc_s& description) override;

  // What the director asks of the camera.
  void currentPosition(float out[3]) const override;
  float currentYawRadians() const override { return GetYaw(); }
  void setRates(float direction, float position, float distance) override {
    SetRates(direction, position, distance);
  }
  void jumpTo(const KillCamView_s& view) override;

 private:
  void take(const KillCamView_s& view, bool snap);
};

class OrbitalCameraController_c : public CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  static constexpr float kMaximumPitch = 1.553343f;
  static constexpr float kMinimumDistance = 20.0f;
  // Looks 30 degrees down at the middle of the game zone (else at
  // (500, 40, 500)) from 1500.
  OrbitalCameraController_c();
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
  // Moves to a newly selected unit, then the orbit.
  void Update(CameraDesc_s& description) override;
  // dx turns, dy tilts (0 to kMaximumPitch), dz comes nearer (20 to the
  // maximum distance).
  void Zoom(float dx, float dy, float dz) override;
  // Moves the target along the ground: dx to the left, dy away from the eye.
  void Drag(float dx, float dy, float unused) override;
  float GetMaximumDistance() const { return m_maximumDistance; }

 private:
  float m_maximumDistance = 1500.0f;
};
