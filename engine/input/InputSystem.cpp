#include "engine/input/InputSystem.h"

namespace qvl {

void InputSystem_c::BeginFrame() {
  for (bool& pressed : m_pressed) pressed = false;
  m_pad.pressed = 0;
}

void InputSystem_c::SetKey(int scanCode, bool down) {
  if (scanCode < 0 || scanCode >= kKeyCount) return;
  if (down && !m_down[scanCode]) m_pressed[scanCode] = true;
  m_down[scanCode] = down;
}

bool InputSystem_c::IsKeyDown(int scanCode) const {
  return scanCode >= 0 && scanCode < kKeyCount && m_down[scanCode];
}

bool InputSystem_c::WasKeyPressed(int scanCode) const {
  return scanCode >= 0 && scanCode < kKeyCount && m_pressed[scanCode];
}

Gamepad_s* InputSystem_c::GetGamepad(int index) {
  if (index != 0 || !m_padAttached) return nullptr;
  return &m_pad;
}

void InputSystem_c::SetPadButton(std::uint32_t button, bool down) {
  if (down) {
    if (!(m_pad.down & button)) m_pad.pressed |= button;
    m_pad.down |= button;
  } else {
    m_pad.down &= ~button;
  }
}

}  // namespace qvl
