// CameraController_c and its kinds: the game view's camera controllers. Each
// keeps a target point of four floats and a distance.
#pragma once

struct CameraTarget_s {
  float x;
  float y;
  float z;
  float w;
};

class CameraController_c {
 public:
  virtual ~CameraController_c() = default;

  CameraTarget_s GetTarget() const { return m_target; }
  float GetDistance() const { return m_distance; }
  // Looks at the ground point (x, z) from the distance.
  void FocusOn(float x, float z, float distance);

 protected:
  CameraController_c() = default;

 private:
  CameraTarget_s m_target = {0.0f, 0.0f, 0.0f, 1.0f};
  float m_distance = 0.0f;
};

class OrbitalCameraController_c : public CameraController_c {};
class TopDownCameraController_c : public CameraController_c {};
class StanceCameraController_c : public CameraController_c {};
class KillCameraController_c : public CameraController_c {
 public:
  KillCameraController_c() = default;
};
