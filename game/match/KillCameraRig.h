// KillCameraRig: what the kill camera's director asks of the camera it
// directs, and the view it hands back each frame. The kill-camera
// controller of the presentation implements it; the match sees only this.
#pragma once

// One frame's view of the kill camera: where it stands (x, height, y), how
// far its eye lies from there, where it looks (degrees), and whether the
// director set a view at all this frame.
struct KillCamView_s {
  float position[3] = {0.0f, 0.0f, 0.0f};
  float distance = 0.0f;
  float yawDegrees = 0.0f;
  float pitchDegrees = 0.0f;
  bool changed = false;
};

class KillCameraRig {
 public:
  // Where the camera stands now (x, height, y), on its way to its target.
  virtual void currentPosition(float out[3]) const = 0;
  // The yaw the camera heads for, in radians.
  virtual float currentYawRadians() const = 0;
  // How fast the camera turns, moves and zooms towards its targets.
  virtual void setRates(float direction, float position, float distance) = 0;
  // The camera takes the view at once instead of easing there.
  virtual void jumpTo(const KillCamView_s& view) = 0;

 protected:
  ~KillCameraRig() = default;
};
