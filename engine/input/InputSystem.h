// qvl::InputSystem_c: owns the process's input devices (the keyboard, the
// mouse, four pad slots, the touchpad and the virtual keyboard) and brings
// them up to date once per frame, then the touch elements of its touch
// stack. Other parts read the
// devices' public state directly; an absent device or an empty slot is null.
// The stack holds weak references: an element that dies leaves an empty
// entry, which the next update removes.
#pragma once

#include "engine/core/memory/Ref.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/TouchElement.h"
#include "engine/input/Touchpad.h"
#include "engine/input/VirtualKeyboard.h"

namespace qvl {

class InputSystem_c : public TEngineSystem_c<InputSystem_c> {
 public:
  static constexpr int kGamepadSlots = 4;

  InputSystem_c() = default;
  ~InputSystem_c() override;

  // Updates the keyboard, the mouse, each occupied pad slot, the touchpad
  // and the virtual keyboard, in order, then every live touch element of the
  // stack; then drops the entries of elements that died.
  void Update(float dt) override;
  virtual int GetActiveGamepadIndex() const { return 0; }

  // The pad in the slot (0 to 3), or null.
  Gamepad_c* GetGamepad(int slot) const;
  int GetConnectedGamepadCount() const;
  VirtualKeyboard_c* VirtualKeyboard() const { return m_virtualKeyboard; }
  // Appends text the window reports as typed (UTF-8). Text of the
  // private-use area (beginning with 0xEF) is not typed and is dropped.
  void AddTypedText(const char* text);

  // The touch stack, in stack order: pushing appends; removing moves the
  // last entry into the freed place. An element is on it at most once.
  void PushTouchElement(TouchElement_c* element);
  void RemoveTouchElement(TouchElement_c* element);
  bool HoldsTouchElement(const TouchElement_c* element) const;
  int GetTouchElementCount() const { return m_touchStack.Count(); }
  // The element of the entry, or null when it died.
  TouchElement_c* GetTouchElement(int entry) const { return m_touchStack[entry].Get(); }

  Keyboard_c* keyboard = nullptr;
  Mouse_c* mouse = nullptr;
  Gamepad_c* gamepads[kGamepadSlots] = {};
  Touchpad_c* touchpad = nullptr;
  // Characters typed in the window, as UTF-8.
  String_c typedText;
  // Which face button confirms; the game's pad actions read it.
  bool confirmButtonLayout = true;
  // Stick values within this fraction of the centre read 0.
  float stickDeadZone = 0.1f;

 protected:
  // Shuts down and deletes the keyboard, the mouse and every pad; deletes
  // the touchpad and the virtual keyboard.
  void DeleteDevices();

  VirtualKeyboard_c* m_virtualKeyboard = nullptr;

 private:
  void RemoveTouchEntry(int entry);

  Vector_c<TRef_c<TouchElement_c>> m_touchStack;
};

}  // namespace qvl
