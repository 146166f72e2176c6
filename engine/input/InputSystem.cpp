#include "engine/input/InputSystem.h"

namespace qvl {

InputSystem_c::~InputSystem_c() {
  DeleteDevices();
}

void InputSystem_c::DeleteDevices() {
  if (keyboard) keyboard->Shutdown();
  delete keyboard;
  keyboard = nullptr;
  if (mouse) mouse->Shutdown();
  delete mouse;
  mouse = nullptr;
  for (Gamepad_c*& pad : gamepads) {
    if (pad) pad->Shutdown();
    delete pad;
    pad = nullptr;
  }
}

void InputSystem_c::Update(float dt) {
  if (keyboard) keyboard->Update(dt);
  if (mouse) mouse->Update();
  for (Gamepad_c* pad : gamepads) {
    if (pad) pad->Update();
  }
}

Gamepad_c* InputSystem_c::GetGamepad(int slot) const {
  return slot >= 0 && slot < kGamepadSlots ? gamepads[slot] : nullptr;
}

int InputSystem_c::GetConnectedGamepadCount() const {
  int count = 0;
  for (const Gamepad_c* pad : gamepads) count += pad && pad->connected;
  return count;
}

}  // namespace qvl
