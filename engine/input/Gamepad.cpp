/*
 * Runs the per-frame step shared by all pads: last frame's state is saved and the new one cleared
 * before the subclass's Poll fills it, so a Poll that returns early leaves a pad at rest.
 */
#include "engine/input/Gamepad.h"

#include <cstring>

namespace qvl {

void Gamepad_c::Reset() {
  std::memset(axes, 0, sizeof axes);
  std::memset(previousAxes, 0, sizeof previousAxes);
  std::memset(current, 0, sizeof current);
  std::memset(pressed, 0, sizeof pressed);
  std::memset(released, 0, sizeof released);
  std::memset(previous, 0, sizeof previous);
  connected = anyPressed = anyHeld = false;
  StopVibration();
}

void Gamepad_c::Update() {
  std::memcpy(previousAxes, axes, sizeof axes);
  std::memcpy(previous, current, sizeof current);
  std::memset(current, 0, sizeof current);
  std::memset(axes, 0, sizeof axes);
  connected = anyPressed = anyHeld = false;

  Poll();

  if (vibrationTime > 0.0f) {
    vibrationTime -= kUpdateStep;
    if (vibrationTime <= 0.0f) {
      vibrationTime = 0.0f;
      StopVibration();
    }
  }

  for (int button = 0; button < PAD_BUTTON_COUNT; ++button) {
    // The change is split by side: previous 0 and current 1 gives pressed, previous 1 and current
    // 0 gives released.
    const std::uint8_t changed = current[button] ^ previous[button];
    pressed[button] = changed & current[button];
    released[button] = changed & previous[button];
    anyPressed = anyPressed || pressed[button];
    anyHeld = anyHeld || current[button];
  }
}

}  // namespace qvl
