/*
 * Steers the base controller by setting its target, distance, pitch and pan velocity. The
 * constructor derives the distance limits from the game zone, and Zoom keeps to them. The focus
 * operations save one earlier view and set their distance without those limits; waypoint following
 * moves only the target, and waits while a focus is held.
 */
#include "game/presentation/cameras/TopDownCameraController.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Trigger.h"
#include "game/input/CameraFit.h"
#include "game/input/InputController.h"
#include "game/match/PresentedMatch.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "game/presentation/cameras/CameraTutorialHook.h"

namespace {

constexpr qvl::ClassKey_s kControllerKey{0, 0x43410001};
const qvl::TypeRegistration_c g_topDownController(&TopDownCameraController_c::s_typeRecord,
                                                  qvl::ClassKey_s{0, 0x43410003}, kControllerKey);

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

qvl::TypeRecord_s TopDownCameraController_c::s_typeRecord;

TopDownCameraController_c::TopDownCameraController_c() {
  SetNearFar(5.0f, 0.0f);
  // Held on only while the constructor sets the opening view; the last line turns it off for later
  // moves.
  SetSnapAlways(true);
  qvl::Vector3_s target{500.0f, 40.0f, 500.0f};
  SetRates(10.0f, 10.0f, 12.0f);
  const PresentedMatch* match = PresentedMatch::current();
  // Without a match or a zone the greatest distance stays at its initial 1500.
  if (const Trigger* zone = match ? match->getGameZone() : nullptr) {
    const RectF& rect = zone->rect;
    target.x = rect.x + rect.width / 2.0f;
    // This lies a little beyond the zone's middle: with y = 0 and a height of 1000 the target's z
    // is 580, not 500.
    target.z = (2.0f * rect.y + rect.height) * 0.58f;
    // About 1.119 x the height with the default field of view, which frames
    // the level well; framing the whole zone gives this distance too.
    m_maximumDistance = cameraFitDistance(1.25f * rect.height, GetDescription().fov);
  }
  m_minimumDistance = 150.0f;
  // A zone that gives no usable distance (no height, or tan at a pole).
  if (!std::isfinite(m_maximumDistance) || m_maximumDistance < m_minimumDistance)
    m_maximumDistance = m_minimumDistance;
  SetTarget(target, false, true);
  SetPitch(kPitch, false);
  SetDistance(m_maximumDistance);
  if (InputController_c* input = InputController_c::Instance())
    input->SetZoomRange(m_minimumDistance, m_maximumDistance);
  SetSnapAlways(false);
}

void TopDownCameraController_c::Zoom(float /*dx*/, float /*dy*/, float dz) {
  // Steps count from the requested distance, not from the eased one, so quick steps add up. From
  // 1000, a dz of 50 asks for 990.
  SetDistance(std::clamp(m_requestedDistance - 0.2f * dz, m_minimumDistance, m_maximumDistance));
  SetPitch(kPitch, false);
}

void TopDownCameraController_c::Pan(float dx, float dy, float /*dz*/) {
  SetPanVelocity({dx, 0.0f, dy});
  postCameraTutorialEvent(kCameraMoved);
}

void TopDownCameraController_c::Drag(float dx, float dy, float /*unused*/) {
  // A drag of 20 to the right moves the target 10 to the left. The height is set to 0 here, while
  // FocusOn keeps it.
  SetTarget({m_target.x - 0.5f * dx, 0.0f, m_target.z - 0.5f * dy}, false, true);
  postCameraTutorialEvent(kCameraMoved);
}

void TopDownCameraController_c::FocusOn(float x, float y, float distance) {
  if (!m_focused) {
    m_savedTarget = m_target;
    m_savedDistance = m_requestedDistance;
    m_focused = true;
  }
  SetTarget({x, m_target.y, y}, false, true);
  // Not held to the zoom limits; the next Zoom brings the distance back within them.
  SetDistance(distance);
}

void TopDownCameraController_c::FocusOnArea(float x, float y, float size) {
  FocusOn(x, y, size / std::tan(GetDescription().fov));
}

void TopDownCameraController_c::RestoreFocus() {
  if (!m_focused) return;
  // Once cleared, the next FocusOn saves a fresh view and waypoint following works again.
  m_focused = false;
  SetTarget(m_savedTarget, false, true);
  SetDistance(m_savedDistance);
}

void TopDownCameraController_c::keepSelectedWaypointInView() {
  if (m_focused) return;
  const PresentedMatch* match = PresentedMatch::current();
  const PlanEditor* editor = match ? match->getPresentedPlanEditor() : nullptr;
  if (editor == nullptr) return;
  const PlanSelection& selection = editor->getCurrent();
  const Waypoint* waypoint = selection.getWaypoint();
  if (selection.getUnit() == nullptr || waypoint == nullptr) return;
  // Half the width and half the height of the view at the requested distance, worked out as if
  // looking straight at the target, without the pitch. This angle is in degrees and needs
  // converting; the description's is already in radians.
  const float hw =
      std::tan(m_fieldOfView.GetCurrent() * 0.5f * kDegreesToRadians) * m_requestedDistance;
  const float hh = std::tan(GetDescription().fov * 0.5f) * m_requestedDistance;
  qvl::Vector3_s target = m_target;
  const float wx = waypoint->x;
  const float wy = waypoint->y;
  // With the target at 500 and hw = 200, a waypoint at 750 is past the edge at 700, so the target
  // goes to 750 - 140 = 610 and the waypoint ends up 60 inside the new edge at 810. The plan's y
  // is the world's z, where the margin is 0.4 of hh. A waypoint already in view changes neither
  // coordinate.
  if (wx < target.x - hw)
    target.x = wx + 0.7f * hw;
  else if (wx > target.x + hw)
    target.x = wx - 0.7f * hw;
  if (wy < target.z - hh)
    target.z = wy + 0.6f * hh;
  else if (wy > target.z + hh)
    target.z = wy - 0.6f * hh;
  SetTarget(target, false, true);
}

TopDownCameraController_c* asTopDownCameraController(CameraControllerBase_c* controller) {
  return qvl::isA(controller, TopDownCameraController_c::s_typeRecord)
             ? static_cast<TopDownCameraController_c*>(controller)
             : nullptr;
}
