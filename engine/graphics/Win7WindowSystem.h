// qvl::Win7WindowSystem_c: the program's main window. Headless, the window
// has no frame (its outer rectangle is its client rectangle) and keeps the
// cursor's position and visibility itself.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

struct WindowRect_s {
  int left;
  int top;
  int right;
  int bottom;
};

class Win7WindowSystem_c : public TEngineSystem_c<Win7WindowSystem_c> {
 public:
  using ResizeCallback_t = void (*)(int width, int height);

  struct AspectLock_s {
    bool on;
    double aspect;  // height over width
  };

  // Creates the main window and registers the system for per-frame update.
  static Win7WindowSystem_c* Create(int mode);

  // True when a saved window placement was restored (none is kept here).
  bool RestoredPlacement() const { return false; }
  WindowRect_s GetWindowRect() const { return m_window; }
  // The client rectangle in client coordinates (left and top are 0).
  WindowRect_s GetClientRect() const;
  // Moves and sizes the window's outer rectangle; the client area follows,
  // kept at least at the minimum client size.
  void SetWindowPos(int x, int y, int width, int height, int flags);

  void SetMinClientSize(int width, int height);
  void SetAspectLock(bool on, double aspect) { m_aspect = {on, aspect}; }
  AspectLock_s GetAspectLock() const { return m_aspect; }
  void SetResizeCallback(ResizeCallback_t callback) { m_resize = callback; }

  void Show(int blendMilliseconds);
  bool IsShown() const { return m_shown; }

  void SetCursorVisible(bool visible) { m_cursorVisible = visible; }
  bool IsCursorVisible() const { return m_cursorVisible; }
  // The cursor in client coordinates.
  void GetCursorPos(int& x, int& y) const;
  void SetCursorPos(int x, int y);

 private:
  Win7WindowSystem_c() = default;

  WindowRect_s m_window = {0, 0, 640, 360};
  int m_minWidth = 0;
  int m_minHeight = 0;
  AspectLock_s m_aspect = {false, 0.0};
  ResizeCallback_t m_resize = nullptr;
  int m_cursorX = 0;
  int m_cursorY = 0;
  bool m_cursorVisible = true;
  bool m_shown = false;
};

}  // namespace qvl
