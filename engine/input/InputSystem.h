// qvl::InputSystem_c: owns the process's input devices (the keyboard, the
// mouse and four pad slots) and brings them up to date once per frame.
// Other parts read the devices' public state directly; an absent device or
// an empty slot is null.
#pragma once

#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

namespace qvl {

class InputSystem_c : public TEngineSystem_c<InputSystem_c> {
 public:
  static constexpr int kGamepadSlots = 4;

  InputSystem_c() = default;
  ~InputSystem_c() override;

  // Updates the keyboard, the mouse and each occupied pad slot, in order.
  void Update(float dt) override;
  virtual int GetActiveGamepadIndex() const { return 0; }

  // The pad in the slot (0 to 3), or null.
  Gamepad_c* GetGamepad(int slot) const;
  int GetConnectedGamepadCount() const;

  Keyboard_c* keyboard = nullptr;
  Mouse_c* mouse = nullptr;
  Gamepad_c* gamepads[kGamepadSlots] = {};
  // Characters typed in the window, as UTF-8.
  String_c typedText;
  // Which face button confirms; the game's pad actions read it.
  bool confirmButtonLayout = true;
  // Stick values within this fraction of the centre read 0.
  float stickDeadZone = 0.1f;

 protected:
  // Shuts down and deletes the keyboard, the mouse and every pad.
  void DeleteDevices();
};

}  // namespace qvl
