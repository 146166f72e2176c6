// The program's main window as the platform gives it: placement, showing,
// full screen, the displays and their modes, the cursor, the screen saver,
// message boxes and the window's events. The headless window is one
// implementation (no window at all), the SDL window another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os {

struct ScreenRect_s {
  int left;
  int top;
  int right;
  int bottom;
};

struct VideoMode_s {
  int width;
  int height;
  int refreshRate;  // Hz, 0 when unknown
};

// One event of the window or of the devices it hears about. Positions are in
// client coordinates, sizes in client pixels.
struct WindowEvent_s {
  enum Kind_e {
    Quit,           // the user asked the window to close
    Moved,          // x, y: the window's new position
    Resized,        // x, y: the new client width and height
    FocusGained,
    FocusLost,
    Minimised,
    Maximised,
    Restored,
    MouseMotion,    // x, y
    MouseButton,    // x, y, button (1 left, 2 middle, 3 right), down
    MouseWheel,     // y: the turn, positive away from the user
    Text,           // text: UTF-8
    DeviceAdded,    // a controller or joystick
    DeviceRemoved,
  };
  Kind_e kind;
  int x = 0;
  int y = 0;
  int button = 0;
  bool down = false;
  std::string text;
};

class Window {
 public:
  virtual ~Window() = default;

  // Whether a window exists on a screen (the headless window has none).
  virtual bool IsReal() const = 0;
  // Makes the window, hidden, with the given client size at the given
  // position of its outer frame; false when it cannot be made.
  virtual bool Open(const char* title, int clientWidth, int clientHeight, int x, int y) = 0;

  // The outer rectangle and the client size. Headless, the window has no
  // frame: its outer rectangle is its client rectangle.
  virtual ScreenRect_s GetOuterRect() const = 0;
  virtual void GetClientSize(int& width, int& height) const = 0;
  // Moves the outer frame to x, y and gives the client the size.
  virtual void Place(int x, int y, int clientWidth, int clientHeight) = 0;
  virtual void SetMinimumClientSize(int width, int height) = 0;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Maximise() = 0;
  virtual bool IsShown() const = 0;
  virtual bool IsMaximised() const = 0;
  virtual bool IsMinimised() const = 0;
  // Full screen in the mode (null: the desktop's), or windowed again; false
  // when the platform refuses.
  virtual bool SetFullScreen(bool on, const VideoMode_s* mode) = 0;
  virtual bool IsFullScreen() const = 0;

  // The display the window is on, and each display's bounds and modes.
  virtual int GetDisplayIndex() const = 0;
  virtual std::vector<ScreenRect_s> GetDisplayBounds() const = 0;
  virtual std::vector<VideoMode_s> GetDisplayModes(int display) const = 0;
  virtual VideoMode_s GetDesktopMode(int display) const = 0;

  virtual void SetCursorVisible(bool visible) = 0;
  virtual bool IsCursorVisible() const = 0;
  // Keeps the cursor inside the client area, or lets it go.
  virtual void SetCursorConfined(bool confined) = 0;
  virtual void WarpCursor(int x, int y) = 0;
  // Makes the image (red, green, blue, alpha bytes, rows from the top) the
  // cursor over the window, pointing with the pixel (hotX, hotY); false when
  // the platform refuses it, and the cursor before it stays.
  virtual bool SetColourCursor(const std::uint8_t* rgba, int width, int height, int hotX,
                               int hotY) = 0;
  // Makes the system's arrow the cursor over the window.
  virtual void SetArrowCursor() = 0;
  virtual void SetScreenSaverEnabled(bool enabled) = 0;

  // A message box over the window, or on standard error without one.
  virtual void ShowMessage(const char* caption, const char* text) = 0;
  // The next event, false when none is waiting.
  virtual bool PollEvent(WindowEvent_s& event) = 0;
};

}  // namespace os
