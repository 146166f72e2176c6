/*
 * Follows a two-finger pinch over the touchpad's contacts. Update first looks for a pair to follow
 * and stores their ids, then in the same frame looks both up and takes their positions; the
 * getters work on those four points. Losing either contact resets everything.
 */
#include "engine/input/GestureRecogniser.h"

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/input/Touchpad.h"

namespace qvl {

namespace {

float distance(const Point2_s& a, const Point2_s& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void PinchGestureRecogniser_c::Reset() {
  currentA = currentB = previousA = previousB = Point2_s();
  active = false;
}

void PinchGestureRecogniser_c::Update() {
  InputSystem_c* input = InputSystem_c::GetInstance();
  Touchpad_c* touchpad = input ? input->touchpad : nullptr;
  if (!touchpad) return;

  if (!active) {
    if (touchpad->contactCount == 0) {
      Reset();
      return;
    }
    int taken[3];
    int count = 0;
    bool anyBegan = false;
    // New contacts may take a third place while older ones stop at two, so three fresh contacts
    // give a count of 3 and no pinch starts.
    for (int i = 0; i < touchpad->contactCount; ++i) {
      const TouchContact_s& contact = touchpad->contacts[i];
      if (contact.state == TOUCH_CONTACT_BEGAN && count < 3) {
        taken[count++] = contact.id;
        anyBegan = true;
      } else if (contact.state != TOUCH_CONTACT_ENDED && count < 2) {
        taken[count++] = contact.id;
      }
    }
    if (!anyBegan || count != 2) {
      Reset();
      return;
    }
    contactIdA = taken[0];
    contactIdB = taken[1];
    active = true;
  }

  const TouchContact_s* a = touchpad->FindContact(contactIdA);
  const TouchContact_s* b = touchpad->FindContact(contactIdB);
  if (!a || !b) {
    Reset();
    return;
  }
  // The position before this frame's movement comes from the contact's own delta, so even the
  // first followed frame has a change to report: x 50 with dx 5 gives 45.
  previousA = {a->x - a->dx, a->y - a->dy};
  previousB = {b->x - b->dx, b->y - b->dy};
  currentA = {a->x, a->y};
  currentB = {b->x, b->y};
}

bool PinchGestureRecogniser_c::GetPinchDelta(float& delta) const {
  if (!active) return false;
  delta = distance(currentA, currentB) - distance(previousA, previousB);
  return true;
}

Point2_s PinchGestureRecogniser_c::GetPinchCentre() const {
  return {(currentA.x + currentB.x) / 2, (currentA.y + currentB.y) / 2};
}

}  // namespace qvl
