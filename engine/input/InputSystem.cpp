/*
 * Steps the input devices once per frame and then the touch elements on the stack, which it does
 * not own. The touchpad hands its contacts to those elements within its own update, so they have
 * this frame's contacts when their turn comes. References that have gone empty are skipped while
 * updating and cleared out at the end.
 */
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
  delete touchpad;
  touchpad = nullptr;
  delete m_virtualKeyboard;
  m_virtualKeyboard = nullptr;
}

void InputSystem_c::AddTypedText(const char* text) {
  // Only the first byte is tested, so a text is taken or dropped whole.
  if (!text || text[0] == '\0' || static_cast<unsigned char>(text[0]) == 0xEF) return;
  typedText += text;
}

void InputSystem_c::Update(float dt) {
  if (keyboard) keyboard->Update(dt);
  if (mouse) mouse->Update();
  for (Gamepad_c* pad : gamepads) {
    if (pad) pad->Update();
  }
  // Comes after the mouse, which VirtualTouchpad_c reads, and before the elements, whose update
  // uses up the touched flag set here.
  if (touchpad) touchpad->Update(dt);
  if (m_virtualKeyboard) m_virtualKeyboard->Update();
  for (int entry = 0; entry < m_touchStack.Count(); ++entry) {
    if (TouchElement_c* element = m_touchStack[entry].Get()) element->Update(dt);
  }
  int entry = 0;
  // The index stays put after a removal, as another entry may have moved into it and needs the
  // same test.
  while (entry < m_touchStack.Count()) {
    if (m_touchStack[entry].IsSet())
      ++entry;
    else
      RemoveTouchEntry(entry);
  }
}

void InputSystem_c::PushTouchElement(TouchElement_c* element) {
  if (!element || HoldsTouchElement(element)) return;
  TRef_c<TouchElement_c> ref;
  ref.Set(element);
  m_touchStack.PushBack(ref);
}

void InputSystem_c::RemoveTouchElement(TouchElement_c* element) {
  for (int entry = 0; entry < m_touchStack.Count(); ++entry) {
    if (m_touchStack[entry].Get() == element) {
      RemoveTouchEntry(entry);
      return;
    }
  }
}

bool InputSystem_c::HoldsTouchElement(const TouchElement_c* element) const {
  for (const TRef_c<TouchElement_c>& ref : m_touchStack) {
    if (ref.Get() == element) return true;
  }
  return false;
}

void InputSystem_c::RemoveTouchEntry(int entry) {
  const int last = m_touchStack.Count() - 1;
  // With 4 entries, removing entry 1 copies entry 3 over it; removing entry 3 only cuts the count.
  if (entry != last) m_touchStack[entry] = m_touchStack[last];
  m_touchStack.SetCount(last);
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
