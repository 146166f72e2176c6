/*
 * Turns the state of the match into camera settings. The stance camera writes its description
 * outright from the selected unit, while the kill and orbital cameras set target, angles and
 * distance and then run CameraController_c::Update, so that new values count in the same frame.
 * Match positions are flat: their y becomes z here, and y is the height.
 */
#include "game/presentation/cameras/GameCameraControllers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/ViewMath.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/match/KillCameraRig.h"
#include "game/match/PresentedMatch.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/units/Player.h"

namespace {

// The parent keys follow the C++ base classes, so the stance camera hangs under the fixed one and
// not under kControllerKey.
constexpr qvl::ClassKey_s kCameraRootKey{0, 0x43410000};
constexpr qvl::ClassKey_s kControllerKey{0, 0x43410001};
constexpr qvl::ClassKey_s kFixedKey{0, 0x43410004};

const qvl::TypeRegistration_c g_killController(&KillCameraController_c::s_typeRecord,
                                               qvl::ClassKey_s{0, 0x43410002}, kControllerKey);
const qvl::TypeRegistration_c g_fixedController(&FixedCameraController_c::s_typeRecord, kFixedKey,
                                                kCameraRootKey);
const qvl::TypeRegistration_c g_orbitalController(&OrbitalCameraController_c::s_typeRecord,
                                                  qvl::ClassKey_s{0, 0x43410005}, kControllerKey);
const qvl::TypeRegistration_c g_stanceController(&StanceCameraController_c::s_typeRecord,
                                                 qvl::ClassKey_s{0, 0x43410006}, kFixedKey);

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kEyeHeight = 40.0f;

// The selected unit of the match's plan editor, or null.
const Player* selectedUnit() {
  const PresentedMatch* match = PresentedMatch::current();
  const PlanEditor* editor = match ? match->getPresentedPlanEditor() : nullptr;
  return editor ? editor->getCurrent().getUnit() : nullptr;
}

// A zero vector comes back unchanged instead of being divided by zero.
qvl::Vector3_s normalise(const qvl::Vector3_s& v) {
  const float length = std::sqrt(qvl::dot(v, v));
  if (!(length > 0.0f)) return v;
  return {v.x / length, v.y / length, v.z / length};
}

// The id of the unit the orbital cameras followed last, shared by all of
// them so that a new orbital camera does not jump back to a unit already
// followed; -1 for none.
std::int32_t g_orbitalFollowedId = -1;

}  // namespace

qvl::TypeRecord_s FixedCameraController_c::s_typeRecord;
qvl::TypeRecord_s StanceCameraController_c::s_typeRecord;
qvl::TypeRecord_s KillCameraController_c::s_typeRecord;
qvl::TypeRecord_s OrbitalCameraController_c::s_typeRecord;

StanceCameraController_c::StanceCameraController_c() {
  SetNearFar(5.0f, 0.0f);
}

void StanceCameraController_c::Update(CameraDesc_s& description) {
  if (const Player* unit = selectedUnit()) {
    const Vec2 p = unit->getPosition();
    const float heading = unit->getHeading();
    const Vec2 f = headingToVector(heading);
    const Vec2 s = headingToVector(heading + 90.0f);
    // Eye and look point share the sideways shift and the height, so the view runs level along the
    // heading. For a unit at (100, 200) with f (0, 1) and s (1, 0), look is (109, 40, 200), eye
    // (109, 40, 190) and the direction (0, 0, 1).
    const qvl::Vector3_s look{p.x + 9.0f * s.x, kEyeHeight, p.y + 9.0f * s.y};
    const qvl::Vector3_s eye{p.x - 10.0f * f.x + 9.0f * s.x, kEyeHeight,
                             p.y - 10.0f * f.y + 9.0f * s.y};
    m_description.previousPosition = m_description.position;
    m_description.position = eye;
    m_description.direction = normalise({look.x - eye.x, look.y - eye.y, look.z - eye.z});
    const qvl::YawPitch_s angles = qvl::yawPitchFromDirection(m_description.direction);
    m_description.yaw = angles.yaw;
    m_description.pitch = angles.pitch;
    description = m_description;
  }
  CameraControllerBase_c::Update(description);
}

KillCameraController_c::KillCameraController_c() {
  SetNearFar(5.0f, 0.0f);
  SetRates(1.3f, 1.3f, 1.3f);
  // Holds until the director reports its first changed view in Update.
  SetSnapAlways(true);
}

void KillCameraController_c::Update(CameraDesc_s& description) {
  PresentedMatch* match = PresentedMatch::current();
  // A pause stops the director but not the easing, since the base update still runs.
  if (match != nullptr && !match->isInGamePauseShown()) {
    const GameRenderView_c* view = GameRenderView_c::GetInstance();
    KillCamView_s shot;
    // Seeded with the current distance, so a director that leaves it alone keeps it.
    shot.distance = GetDistance();
    match->directKillCam(*this, shot, view != nullptr ? view->GetClampedFrameTime() : 0.0f);
    if (shot.changed) {
      // The director's views are eased to; its cuts jump.
      SetSnapAlways(false);
      take(shot, false);
    }
  }
  CameraController_c::Update(description);
}

// Gives the eased position, not the target, so the director sees where the camera has got to.
void KillCameraController_c::currentPosition(float out[3]) const {
  const qvl::Vector3_s& at = GetSoftenedTarget().GetCurrent();
  out[0] = at.x;
  out[1] = at.y;
  out[2] = at.z;
}

void KillCameraController_c::jumpTo(const KillCamView_s& view) {
  take(view, true);
  // SetDistance takes no snap flag; this makes the distance jump as well.
  SnapToTargets();
}

void KillCameraController_c::take(const KillCamView_s& view, bool snap) {
  SetTarget({view.position[0], view.position[1], view.position[2]}, snap, true);
  SetDistance(view.distance);
  SetPitch(view.pitchDegrees * kDegreesToRadians, snap);
  SetYaw(view.yawDegrees * kDegreesToRadians, snap);
}

OrbitalCameraController_c::OrbitalCameraController_c() {
  SetNearFar(5.0f, 0.0f);
  // Snapping is on just while the first target is set, so the camera starts there instead of
  // gliding in.
  SetSnapAlways(true);
  qvl::Vector3_s target{500.0f, kEyeHeight, 500.0f};
  const PresentedMatch* match = PresentedMatch::current();
  if (const Trigger* zone = match ? match->getGameZone() : nullptr) {
    // A zone from x 200 with width 600 is centred on 500.
    target.x = zone->rect.x + zone->rect.width / 2.0f;
    target.z = zone->rect.y + zone->rect.height / 2.0f;
  }
  SetTarget(target, false, true);
  SetSnapAlways(false);
  SetRates(4.5f, 8.0f, 3.0f);
  // 30 degrees: the camera starts above the ground.
  SetPitch(0.5235988f, false);
  m_maximumDistance = 1500.0f;
  SetDistance(m_maximumDistance);
}

void OrbitalCameraController_c::Update(CameraDesc_s& description) {
  // The target is set once per newly selected unit, so a drag away from it holds. After unit 7,
  // selecting none and then 7 again moves nothing; selecting unit 8 does.
  if (const Player* unit = selectedUnit(); unit != nullptr && unit->getId() != g_orbitalFollowedId) {
    g_orbitalFollowedId = unit->getId();
    const Vec2 p = unit->getPosition();
    SetTarget({p.x, kEyeHeight, p.y}, false, true);
  }
  CameraController_c::Update(description);
}

void OrbitalCameraController_c::Zoom(float dx, float dy, float dz) {
  // A dx of 100 turns by 0.4 radians and a dz of 100 comes 20 units nearer. The pitch limit stays
  // below a quarter turn, where the horizontal part of the direction vanishes.
  const float yaw = m_yaw + 0.004f * dx;
  const float pitch = std::clamp(m_pitch + 0.004f * dy, 0.0f, kMaximumPitch);
  const float distance =
      std::clamp(m_requestedDistance - 0.2f * dz, kMinimumDistance, m_maximumDistance);
  SetPitch(pitch, false);
  SetYaw(yaw, false);
  SetDistance(distance);
}

void OrbitalCameraController_c::Drag(float dx, float dy, float /*unused*/) {
  const qvl::Vector3_s& orbit = m_orbitDirection.GetDirection();
  const qvl::Vector3_s back{-orbit.x, -orbit.y, -orbit.z};
  // right is normalised but back is not, and its height is dropped, so a steeper orbit shortens
  // the step of dy. With orbit (0, 0.6, -0.8), dx and dy of 10 move the target by 10 in x and 8 in
  // z.
  const qvl::Vector3_s right = normalise({orbit.z, 0.0f, -orbit.x});
  SetTarget({m_target.x + right.x * -dx + back.x * dy, kEyeHeight,
             m_target.z + right.z * -dx + back.z * dy},
            false, true);
}
