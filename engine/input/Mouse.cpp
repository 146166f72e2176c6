/*
 * Polls the buttons, cursor and wheel and derives the button edges from the poll before. The wheel
 * counts as two buttons, each down only in a poll that reports movement its way, so the start of a
 * turn gives a press edge like a click.
 */
#include "engine/input/Mouse.h"

namespace qvl {

void Mouse_c::Reset() {
  polled = false;
  for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button)
    current[button] = previous[button] = pressed[button] = released[button] = false;
  x = y = z = 0;
  previousX = previousY = previousZ = 0;
  motionX = motionY = wheel = 0.0f;
  wheelSteps = 0;
}

void Mouse_c::Update() {
  previousX = x;
  previousY = y;
  previousZ = z;
  for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
    previous[button] = current[button];
    current[button] = false;
  }
  polled = false;
  if (!Poll()) {
    // The buttons were cleared above, so a failed poll reads as all up without release edges; a
    // button held through it gives a new press at the next good poll.
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button)
      pressed[button] = released[button] = false;
    return;
  }
  polled = true;
  for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
    pressed[button] = current[button] && !previous[button];
    released[button] = previous[button] && !current[button];
  }
}

void DXMouse_c::SetClipRect(int left, int top, int right, int bottom) {
  m_source->SetClipRect(left, top, right, bottom);
}

bool DXMouse_c::Poll() {
  ::input::MouseState_s state;
  if (!m_source->PollMouse(state)) return false;
  motionX = static_cast<float>(state.motionX);
  motionY = static_cast<float>(state.motionY);
  current[MOUSE_LEFT] = state.left;
  current[MOUSE_RIGHT] = state.right;
  current[MOUSE_MIDDLE] = state.middle;
  wheel = static_cast<float>(state.wheel);
  current[MOUSE_WHEEL_UP] = state.wheel > 0;
  current[MOUSE_WHEEL_DOWN] = state.wheel < 0;
  // A wheel value of 120 gives 4 steps; 20 gives 0, though MOUSE_WHEEL_UP still reads as down.
  wheelSteps = state.wheel / 30;
  x = state.x;
  y = state.y;
  z = 0;
  return true;
}

void DXMouse_c::SetAcquired(bool acquired) {
  if (acquired) Reset();
}

}  // namespace qvl
