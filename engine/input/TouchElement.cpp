/*
 * Turns the contacts reported to an element into a touch state once per frame. TouchAt only notes
 * the position and sets touched; Update advances the state from that flag, moves a draggable
 * rectangle along with the contact and clears the flag, so a touch lasts only while contacts keep
 * being reported inside the rectangle.
 */
#include "engine/input/TouchElement.h"

#include "engine/input/InputInterfaceSystem.h"

namespace qvl {

namespace {

// A contact that moves farther than 4 units from its start drags.
constexpr float kDragDistanceSquared = 16.0f;
constexpr float kNowhere = -100.0f;

}  // namespace

void TouchElement_c::TouchAt(const Point2_s& point) {
  if (rectangle.Contains(point)) {
    touched = true;
    if (state == TOUCH_NEW || state == TOUCH_IDLE || state == TOUCH_RELEASED_INSIDE) {
      // A first contact starts with no movement; measured from the idle position, a draggable
      // rectangle would jump.
      previousX = point.x;
      previousY = point.y;
    } else {
      previousX = currentX;
      previousY = currentY;
    }
  }
  currentX = point.x;
  currentY = point.y;
}

void TouchElement_c::BecomeIdle() {
  state = TOUCH_IDLE;
  currentX = currentY = previousX = previousY = kNowhere;
  heldTime = 0;
}

void TouchElement_c::Update(float dt) {
  const InputInterfaceSystem_c* events = InputInterfaceSystem_c::GetInstance();
  // An element of level 1 is silenced at active level 0 and works at 1, 2 and 3.
  if (events && level != kEveryLevel && events->activeLevel < level) {
    BecomeIdle();
    // A contact seen while silenced must not start a touch once the level
    // allows the element again.
    touched = false;
    return;
  }
  previousState = state;

  if (touched) {
    switch (state) {
      case TOUCH_HELD: {
        const float dx = currentX - startX;
        const float dy = currentY - startY;
        // Moving 3 units along both axes gives 18 and drags; 4 units along one axis gives 16 and
        // does not.
        if (dx * dx + dy * dy > kDragDistanceSquared) state = TOUCH_DRAGGING;
        heldTime += dt;
        break;
      }
      case TOUCH_BEGAN:
        state = TOUCH_HELD;
        heldTime += dt;
        break;
      case TOUCH_DRAGGING:
        heldTime += dt;
        break;
      default:
        state = TOUCH_BEGAN;
        startX = currentX;
        startY = currentY;
        heldTime = 0;
        break;
    }
  } else if (state == TOUCH_BEGAN || state == TOUCH_HELD || state == TOUCH_DRAGGING) {
    // A contact that slides off the rectangle ends the touch here as well, as released outside.
    state =
        rectangle.Contains({currentX, currentY}) ? TOUCH_RELEASED_INSIDE : TOUCH_RELEASED_OUTSIDE;
  } else {
    BecomeIdle();
  }

  if (enabled && touched && draggable && state != TOUCH_NEW && state != TOUCH_IDLE &&
      state != TOUCH_RELEASED_INSIDE) {
    const float moveX = currentX - previousX;
    const float moveY = currentY - previousY;
    rectangle.m_x += moveX;
    rectangle.m_y += moveY;
    // For a draggable element any movement counts as dragging, without the 4-unit threshold.
    if (moveX != 0 || moveY != 0) state = TOUCH_DRAGGING;
  }
  touched = false;
}

}  // namespace qvl
