// CameraControllerBase_c, the root of the camera controllers, and
// CameraController_c, the softened orbiting controller the game's camera
// types are built on. A controller offers a camera description each frame;
// the camera manager's controller node that uses it asks for it. Each class
// has a type record, so that a controller's kind is the class registry's
// is-a test (asCameraController).
#pragma once

#include <cstdint>

#include "engine/components/SoftenedValue.h"
#include "engine/core/config/RttiManager.h"
#include "engine/core/math/MathTypes.h"
#include "game/presentation/cameras/CameraDesc.h"

class ControllerCameraNode_c;

class CameraControllerBase_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;

  CameraControllerBase_c() = default;
  CameraControllerBase_c(const CameraControllerBase_c&) = delete;
  CameraControllerBase_c& operator=(const CameraControllerBase_c&) = delete;
  virtual std::uint32_t GetTypeIndex() const { return GetTypeRecord()->index; }
  virtual const qvl::TypeRecord_s* GetTypeRecord() const { return &s_typeRecord; }
  // Unlinks the controller from the node that uses it.
  virtual ~CameraControllerBase_c();
  // Fills in the description of this frame; the base keeps it as its last.
  virtual void Update(CameraDesc_s& description);
  virtual void Zoom(float /*dx*/, float /*dy*/, float /*dz*/) {}
  virtual void Pan(float /*dx*/, float /*dy*/, float /*dz*/) {}
  virtual void Drag(float /*dx*/, float /*dy*/, float /*unused*/) {}
  // Keeps the position as the previous one, then clamps it into the bounds.
  virtual void ClampToBounds();

  // Zoom, when pan is enabled and the vector is not zero.
  void ZoomBy(float dx, float dy, float dz);
  // Pan when pan is enabled, then ClampToBounds.
  void PanBy(float dx, float dy, float dz);
  void SetBounds(const qvl::Vector3_s& minimum, const qvl::Vector3_s& maximum);
  void SetNearFar(float nearPlane, float farPlane);
  void SetPanEnabled(bool enabled) { m_panEnabled = enabled; }
  bool IsPanEnabled() const { return m_panEnabled; }

  const CameraDesc_s& GetDescription() const { return m_description; }
  const CameraDesc_s& GetLastDescription() const { return m_lastDescription; }
  const qvl::Vector3_s& GetBoundsMinimum() const { return m_boundsMin; }
  const qvl::Vector3_s& GetBoundsMaximum() const { return m_boundsMax; }
  ControllerCameraNode_c* GetNode() const { return m_node; }

 protected:
  // Clamps each coordinate of the point into the bounds.
  qvl::Vector3_s ClampPoint(const qvl::Vector3_s& point) const;

  CameraDesc_s m_description;
  CameraDesc_s m_lastDescription;

 private:
  friend class ControllerCameraNode_c;

  qvl::Vector3_s m_boundsMin{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
  qvl::Vector3_s m_boundsMax{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
  bool m_panEnabled = true;
  ControllerCameraNode_c* m_node = nullptr;
};

// The requested target of a controller: a point with 1.0 as fourth value.
struct CameraTarget_s {
  float x;
  float y;
  float z;
  float w;
};

class CameraController_c : public CameraControllerBase_c {
 public:
  static qvl::TypeRecord_s s_typeRecord;

  CameraController_c();
  const qvl::TypeRecord_s* GetTypeRecord() const override { return &s_typeRecord; }
  // Pan momentum, then the eye on the softened orbit around the softened
  // target.
  void Update(CameraDesc_s& description) override;

  // Stores the point (clamped into the bounds with clamp), hands it to the
  // softened target (jumping with snap or snap-always) and stops any pan.
  void SetTarget(const qvl::Vector3_s& point, bool snap, bool clamp);
  void SetYaw(float radians, bool snap);
  void SetPitch(float radians, bool snap);
  void SetDistance(float distance);
  // Rates below 0 become 0; the three values follow the clamped frame time.
  void SetRates(float directionRate, float positionRate, float distanceRate);
  // True: orbit direction, target and distance follow the clamped frame
  // time; false: the playback step.
  void SetSoftening(bool softening);
  void SetSnapAlways(bool snap) { m_snapAlways = snap; }
  // The softened values jump to their targets.
  void SnapToTargets();
  void SetPanVelocity(const qvl::Vector3_s& velocity) { m_panVelocity = velocity; }

  CameraTarget_s GetTarget() const { return {m_target.x, m_target.y, m_target.z, 1.0f}; }
  float GetDistance() const { return m_requestedDistance; }
  float GetYaw() const { return m_yaw; }
  float GetPitch() const { return m_pitch; }
  const qvl::Vector3_s& GetPanVelocity() const { return m_panVelocity; }
  const qvl::SoftenedPosition_c& GetSoftenedTarget() const { return m_targetPosition; }
  const qvl::SoftenedDirection_c& GetSoftenedDirection() const { return m_orbitDirection; }
  const qvl::SoftenedFloat_c& GetSoftenedDistance() const { return m_distance; }
  const qvl::SoftenedFloat_c& GetSoftenedFieldOfView() const { return m_fieldOfView; }

 protected:
  qvl::SoftenedPosition_c m_targetPosition;
  qvl::SoftenedDirection_c m_orbitDirection;
  qvl::SoftenedFloat_c m_distance;
  // Degrees.
  qvl::SoftenedFloat_c m_fieldOfView;
  qvl::Vector3_s m_panVelocity;
  float m_panDecay = 0.9f;
  bool m_snapAlways = true;
  qvl::Vector3_s m_target;
  float m_yaw = 0.0f;
  float m_pitch = 0.0f;
  float m_requestedDistance = 1.0f;
};

// The controller when it is a CameraController_c (or a subclass), else null.
CameraController_c* asCameraController(CameraControllerBase_c* controller);
