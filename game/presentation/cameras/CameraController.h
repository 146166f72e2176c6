// CameraController_c and its kinds: the game view's camera controllers. Each
// keeps a target point of four floats and a distance. The controller classes
// have type records under the camera root, so that a controller's kind is
// the class registry's is-a test.
#pragma once

#include <cstdint>

#include "engine/core/config/RttiManager.h"

struct CameraTarget_s {
  float x;
  float y;
  float z;
  float w;
};

// The record of the camera root, the base of the camera classes.
const qvl::TypeRecord_s& getCameraRootTypeRecord();

class CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;

  virtual std::uint32_t GetTypeIndex() const { return GetTypeRecord()->index; }
  virtual const qvl::TypeRecord_s* GetTypeRecord() const { return &s_typeRecord; }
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
class TopDownCameraController_c : public CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
};
class StanceCameraController_c : public CameraController_c {};
class KillCameraController_c : public CameraController_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;

  KillCameraController_c() = default;
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
};
