// qvl::Win7WindowSystem_c: the program's main window, on the platform window
// the program chose at start-up (headless unless a real one was given). It
// creates and centres the window, pumps the window's events once per frame
// (quit, moves and resizes under the sizing limits, the cursor, typed text,
// device changes), hides the cursor after a time without activity, and keeps
// the window's placement between runs in the settings value "WindowData".
#pragma once

#include <cstdint>

#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/graphics/WindowPlacement.h"
#include "platform/os/SettingsStore.h"
#include "platform/os/Window.h"

namespace qvl {

struct WindowRect_s {
  int left;
  int top;
  int right;
  int bottom;
};

class Win7WindowSystem_c : public TEngineSystem_c<Win7WindowSystem_c> {
 public:
  // The smallest client area the "Graphics" window settings may ask for.
  static constexpr int kMinimumClientWidth = 640;
  static constexpr int kMinimumClientHeight = 360;

  using ResizeCallback_t = void (*)(int width, int height);

  struct AspectLock_s {
    bool on;
    double aspect;  // height over width
  };

  // The limits applied while the user drags an edge of the window.
  struct SizingLimits_s {
    int minWidth;
    int minHeight;
    bool keepAspect;
    double aspect;  // client height over client width
  };

  // The dragged edge of a resize: 1 left, 2 right, 3 top, 4 top-left,
  // 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right.
  enum SizingEdge_e {
    EdgeLeft = 1,
    EdgeRight,
    EdgeTop,
    EdgeTopLeft,
    EdgeTopRight,
    EdgeBottom,
    EdgeBottomLeft,
    EdgeBottomRight
  };

  // The proposed outer rectangle of a resize by the edge, changed to keep the
  // client area at the minimum size and, when asked, at the aspect; side is
  // the frame's width on the left, right and bottom, topFrame its height
  // above the client area.
  static WindowRect_s ApplySizingLimits(int edge, WindowRect_s proposed, int side, int topFrame,
                                        const SizingLimits_s& limits);
  // The client size of a first start on a desktop of the size: 1440 wide
  // when the desktop is at least that wide, else 640; 900 high when it is at
  // least that high, else 480.
  static void GetDefaultClientSize(int desktopWidth, int desktopHeight, int& width, int& height);

  // Creates and centres the main window on the platform window (which it
  // takes; null: a headless one), shown unless show is 0, and registers the
  // system for per-frame update. Null when the platform window cannot open.
  static Win7WindowSystem_c* Create(int show, os::Window* window = nullptr);
  ~Win7WindowSystem_c() override;

  void Update(float dt) override;

  // True when the saved window placement was applied at creation.
  bool RestoredPlacement() const { return m_restored; }
  // Notes the window's placement while it is windowed: the show command,
  // and the rectangle while it is neither maximised nor minimised.
  void StorePlacement();
  // Writes the noted placement when the window is shown normally or
  // maximised; a minimised window saves nothing.
  void SavePlacement();
  // Applies a saved placement (a refused one counts as none), then the
  // "Graphics" settings "WindowWidth" and "WindowHeight" (both, raised to
  // the minimum client size) and "WindowXPos" and "WindowYPos"; true when a
  // saved placement was applied.
  bool RestorePlacement();
  // Removes the saved placement, so that the next start opens the default
  // window.
  void DeleteSavedPlacement();
  // Before and after full screen: notes the placement, and puts the window
  // back where it was noted.
  void SaveStyleAndPlacement() { StorePlacement(); }
  void RestoreStyleAndPlacement();
  const WindowPlacement_s& GetPlacement() const { return m_placement; }
  const os::SettingsStore& GetSettingsStore() const { return m_store; }
  WindowRect_s GetWindowRect() const;
  // The client rectangle in client coordinates (left and top are 0).
  WindowRect_s GetClientRect() const;
  // Moves and sizes the window's outer rectangle; the client area follows,
  // kept at least at the minimum client size.
  void SetWindowPos(int x, int y, int width, int height, int flags);

  void SetMinClientSize(int width, int height);
  void SetAspectLock(bool on, double aspect);
  AspectLock_s GetAspectLock() const { return {m_limits.keepAspect, m_limits.aspect}; }
  void SetResizeCallback(ResizeCallback_t callback) { m_resize = callback; }

  void Show(int blendMilliseconds);
  bool IsShown() const { return m_window->IsShown(); }

  void SetCursorVisible(bool visible);
  bool IsCursorVisible() const { return m_cursorVisible; }
  // Off, the cursor is hidden over the client area (the game draws its
  // own); over the frame and other windows the system's cursor stays. On
  // (the default), it is never hidden there but by the calls above.
  void SetAlwaysShowCursor(bool on);
  bool GetAlwaysShowCursor() const { return m_alwaysShowCursor; }
  // Reads the cursor file through the mounts and makes its image the cursor
  // over the window. False, logged, when the file is missing, not a cursor
  // file or refused by the platform: the cursor before it stays.
  bool SetCursorFromFile(const char* path);
  // The system's arrow as the cursor over the window.
  void SetArrowCursor();
  // Width over height of the primary display's first mode of the largest
  // width (of its desktop mode when it lists none; 0 when that has no
  // height), computed once unless refresh asks again.
  float GetDesktopAspect(bool refresh);
  // The cursor in client coordinates.
  void GetCursorPos(int& x, int& y) const;
  void SetCursorPos(int x, int y);
  // Hides the cursor after 5 s without mouse activity; switching it off shows
  // a hidden cursor again.
  void SetAutoHideCursor(bool on);
  void NoteActivity();

  // False while the device presents full screen (the device says so).
  void SetWindowed(bool windowed) { m_windowed = windowed; }
  bool IsWindowed() const { return m_windowed; }
  bool IsMinimised() const { return m_window->IsMinimised(); }

  // The device errors the error boxes name.
  enum Error_e { kErrorCreateDevice = 0, kErrorFindDevice = 1, kErrorCapabilities = 2 };
  // The text of an error box: "An error has occurred", the indexed message,
  // and the code in hexadecimal or the detail text, apart by blank lines.
  static String_c FormatErrorCode(int message, std::uint32_t code);
  static String_c FormatErrorText(int message, const char* detail);
  // Shows the error box over the window, captioned with the program's name.
  void ShowErrorCode(int message, std::uint32_t code);
  void ShowErrorText(int message, const char* detail);

  os::Window* GetPlatformWindow() const { return m_window; }

 private:
  Win7WindowSystem_c(os::Window* window, const char* application)
      : m_window(window), m_store(application) {}

  void HandleEvent(const os::WindowEvent_s& event);
  // Places the window with its frame at (x, y) and the frame's outer size
  // width x height; the client area keeps the sizing limits' minimum.
  void PlaceOuter(int x, int y, int width, int height);
  // Applies the sizing limits to a resize the platform made, which has no
  // dragged edge of its own: the one the client size changed on.
  void LimitResize(int width, int height);
  void UpdateCursorAutoHide();
  // Shows or hides the platform's cursor as the calls above ask together.
  void ApplyCursorVisibility();

  os::Window* m_window;
  SizingLimits_s m_limits = {0, 0, false, 0.0};
  ResizeCallback_t m_resize = nullptr;
  int m_clientWidth = 0;
  int m_clientHeight = 0;
  int m_cursorX = -100;
  int m_cursorY = -100;
  float m_notedX = 3.4e38f;
  float m_notedY = 3.4e38f;
  std::uint32_t m_lastActivity = 0;
  bool m_cursorVisible = true;
  bool m_cursorAutoHidden = false;
  bool m_autoHideCursor = false;
  bool m_alwaysShowCursor = true;
  float m_desktopAspect = 0.0f;
  bool m_windowed = true;
  os::SettingsStore m_store;
  WindowPlacement_s m_placement;
  bool m_restored = false;
};

}  // namespace qvl
