/*
 * Turns target, angle, distance and pan requests into a camera description for each frame. The
 * setters hand their targets to softened values; Update reads the current values, puts the eye at
 * the target plus the orbit direction times the distance, and looks back along that direction. The
 * base class keeps the bounds and the link to the node, and both types are registered so that
 * asCameraController can tell them apart.
 */
#include "game/presentation/cameras/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/ViewMath.h"
#include "game/presentation/cameras/CameraNode.h"

namespace {

constexpr qvl::ClassKey_s kCameraRootKey{0, 0x43410000};
constexpr qvl::ClassKey_s kControllerKey{0, 0x43410001};

// Parents before their children.
const qvl::TypeRegistration_c g_cameraRoot(&CameraControllerBase_c::s_typeRecord, kCameraRootKey);
const qvl::TypeRegistration_c g_controller(&CameraController_c::s_typeRecord, kControllerKey,
                                           kCameraRootKey);

constexpr float kDegreesToRadians = 0.017453292f;

qvl::Vector3_s normalise(const qvl::Vector3_s& v) {
  const float length = std::sqrt(qvl::dot(v, v));
  // The negated test also catches a NaN length, which a plain check for zero would let through to
  // the division.
  if (!(length > 0.0f)) return v;
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

qvl::TypeRecord_s CameraControllerBase_c::s_typeRecord;
qvl::TypeRecord_s CameraController_c::s_typeRecord;

CameraControllerBase_c::~CameraControllerBase_c() {
  // The node could otherwise keep a pointer to a destroyed controller.
  if (m_node != nullptr) m_node->UnlinkController();
}

void CameraControllerBase_c::Update(CameraDesc_s& description) {
  m_lastDescription = description;
}

void CameraControllerBase_c::ClampToBounds() {
  m_description.previousPosition = m_description.position;
  m_description.position = ClampPoint(m_description.position);
}

qvl::Vector3_s CameraControllerBase_c::ClampPoint(const qvl::Vector3_s& p) const {
  return {std::clamp(p.x, m_boundsMin.x, m_boundsMax.x), std::clamp(p.y, m_boundsMin.y, m_boundsMax.y),
          std::clamp(p.z, m_boundsMin.z, m_boundsMax.z)};
}

void CameraControllerBase_c::ZoomBy(float dx, float dy, float dz) {
  if (m_panEnabled && (dx != 0.0f || dy != 0.0f || dz != 0.0f)) Zoom(dx, dy, dz);
}

void CameraControllerBase_c::PanBy(float dx, float dy, float dz) {
  if (m_panEnabled) Pan(dx, dy, dz);
  // Runs even with panning disabled, so each call also renews previousPosition.
  ClampToBounds();
}

// No minimum may exceed its maximum, because std::clamp in ClampPoint is undefined then. The
// current position is not moved until the next clamp.
void CameraControllerBase_c::SetBounds(const qvl::Vector3_s& minimum,
                                       const qvl::Vector3_s& maximum) {
  m_boundsMin = minimum;
  m_boundsMax = maximum;
}

void CameraControllerBase_c::SetNearFar(float nearPlane, float farPlane) {
  m_description.nearPlane = nearPlane;
  m_description.farPlane = farPlane;
}

CameraController_c::CameraController_c() {
  m_targetPosition.SetRate(2.0f, true);
  m_orbitDirection.SetRate(5.0f, true);
  m_distance.SetRate(3.0f, true);
  m_fieldOfView.SetRate(10.0f, true);
  m_snapAlways = true;
  // The true makes each value start at its figure instead of easing towards it.
  m_targetPosition.SetTarget({0.0f, 0.0f, 0.0f}, true);
  m_orbitDirection.SetTarget(normalise({1.0f, 1.5f, 1.0f}), true);
  m_distance.SetTarget(1.0f, true);
  m_fieldOfView.SetTarget(55.0f, true);
  m_snapAlways = false;
}

void CameraController_c::Update(CameraDesc_s& d) {
  // A copy is needed: SetTarget below zeroes m_panVelocity, and the decayed velocity is then
  // written back from this copy.
  const qvl::Vector3_s velocity = m_panVelocity;
  // Compares the squared length, so momentum ends at a speed of 0.5 or less. With a decay of 0.9,
  // a speed of 1 moves the target in seven updates and stops at the eighth, when it is about 0.48.
  if (qvl::dot(velocity, velocity) > 0.25f) {
    const qvl::Vector3_s& at = m_targetPosition.GetCurrent();
    SetTarget({at.x + velocity.x, at.y + velocity.y, at.z + velocity.z}, true, true);
    m_panVelocity = {velocity.x * m_panDecay, velocity.y * m_panDecay, velocity.z * m_panDecay};
  } else {
    m_panVelocity = {0.0f, 0.0f, 0.0f};
  }
  d.fov = m_fieldOfView.GetCurrent() * kDegreesToRadians;
  // Must come before the new position is stored, or the previous one is lost.
  d.previousPosition = d.position;
  const qvl::Vector3_s& target = m_targetPosition.GetCurrent();
  const qvl::Vector3_s& orbit = m_orbitDirection.GetDirection();
  const float distance = m_distance.GetCurrent();
  // With the target at the origin, orbit (0, 1, 0) and distance 10, the eye is at (0, 10, 0) and
  // looks straight down.
  d.position = {target.x + orbit.x * distance, target.y + orbit.y * distance,
                target.z + orbit.z * distance};
  d.direction = normalise({-orbit.x, -orbit.y, -orbit.z});
  const qvl::YawPitch_s angles = qvl::yawPitchFromDirection(d.direction);
  d.yaw = angles.yaw;
  d.pitch = angles.pitch;
  m_lastDescription.previousPosition = d.previousPosition;
  m_lastDescription.position = d.position;
  m_lastDescription.direction = d.direction;
}

void CameraController_c::SetTarget(const qvl::Vector3_s& point, bool snap, bool clamp) {
  m_target = clamp ? ClampPoint(point) : point;
  m_targetPosition.SetTarget(m_target, snap || m_snapAlways);
  // A pan velocity therefore has to be set after the target, not before it.
  m_panVelocity = {0.0f, 0.0f, 0.0f};
}

void CameraController_c::SetYaw(float radians, bool snap) {
  m_yaw = radians;
  // The orbit is aimed as one direction, so a new yaw is combined with the stored pitch; SetPitch
  // does the reverse.
  m_orbitDirection.SetTarget(qvl::directionFromYawPitch(m_yaw, m_pitch), snap || m_snapAlways);
}

void CameraController_c::SetPitch(float radians, bool snap) {
  m_pitch = radians;
  m_orbitDirection.SetTarget(qvl::directionFromYawPitch(m_yaw, m_pitch), snap || m_snapAlways);
}

void CameraController_c::SetDistance(float distance) {
  // GetDistance returns this request at once, while Update uses the softened distance.
  m_requestedDistance = distance;
  m_distance.SetTarget(distance, m_snapAlways);
}

void CameraController_c::SetRates(float directionRate, float positionRate, float distanceRate) {
  m_orbitDirection.SetRate(directionRate, true);
  m_targetPosition.SetRate(positionRate, true);
  m_distance.SetRate(distanceRate, true);
}

void CameraController_c::SetSoftening(bool softening) {
  m_orbitDirection.SetUseFirstTime(softening);
  m_targetPosition.SetUseFirstTime(softening);
  m_distance.SetUseFirstTime(softening);
}

void CameraController_c::SnapToTargets() {
  m_targetPosition.SetTarget(m_targetPosition.GetTarget(), true);
  // The direction's angles are (pitch, yaw, a third one).
  const qvl::Vector3_s& angles = m_orbitDirection.GetTargetAngles();
  // The function takes yaw first, so y is passed before x.
  m_orbitDirection.SetTarget(qvl::directionFromYawPitch(angles.y, angles.x), true);
  m_distance.SetTarget(m_distance.GetTarget(), true);
  m_fieldOfView.SetTarget(m_fieldOfView.GetTarget(), true);
}

CameraController_c* asCameraController(CameraControllerBase_c* controller) {
  return qvl::isA(controller, CameraController_c::s_typeRecord)
             ? static_cast<CameraController_c*>(controller)
             : nullptr;
}
