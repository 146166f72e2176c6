#include "engine/graphics/Win7WindowSystem.h"

#include <algorithm>

namespace qvl {

Win7WindowSystem_c* Win7WindowSystem_c::Create(int /*mode*/) {
  Win7WindowSystem_c* system = new Win7WindowSystem_c();
  system->Register(true);
  return system;
}

WindowRect_s Win7WindowSystem_c::GetClientRect() const {
  return {0, 0, m_window.right - m_window.left, m_window.bottom - m_window.top};
}

void Win7WindowSystem_c::SetWindowPos(int x, int y, int width, int height, int /*flags*/) {
  width = std::max(width, m_minWidth);
  height = std::max(height, m_minHeight);
  const bool resized =
      width != m_window.right - m_window.left || height != m_window.bottom - m_window.top;
  m_window = {x, y, x + width, y + height};
  if (resized && m_resize) m_resize(width, height);
}

void Win7WindowSystem_c::SetMinClientSize(int width, int height) {
  m_minWidth = width;
  m_minHeight = height;
}

void Win7WindowSystem_c::Show(int /*blendMilliseconds*/) {
  m_shown = true;
}

void Win7WindowSystem_c::GetCursorPos(int& x, int& y) const {
  x = m_cursorX;
  y = m_cursorY;
}

void Win7WindowSystem_c::SetCursorPos(int x, int y) {
  m_cursorX = x;
  m_cursorY = y;
}

}  // namespace qvl
