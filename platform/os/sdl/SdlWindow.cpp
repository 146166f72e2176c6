/*
 * Carries the abstract window interface on SDL2: starts SDL's video on demand, creates and places
 * a window, and turns SDL's queue into WindowEvent_s records. Create takes one use of the video
 * subsystem and returns an unopened object; Open makes the SDL window; the destructor undoes both
 * in reverse. Methods that need the window test m_window first, so before Open they do nothing or
 * give neutral values. An open window is also registered through g_boxParent and
 * setMessageBoxPresenter, so message boxes raised elsewhere belong to it until it is destroyed.
 */
#include "platform/os/sdl/SdlWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/os/MessageBox.h"

namespace os {

namespace {

// Successful startVideo calls not yet matched by stopVideo. SDL's subsystems start when it leaves
// 0 and stop when it returns there.
int g_videoUsers = 0;

// True when a Wayland display could be reached: its socket is named by an
// absolute WAYLAND_DISPLAY or lies in XDG_RUNTIME_DIR. Without either the
// Wayland library only prints a complaint on stderr when SDL tries it.
bool waylandReachable() {
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  // A relative name such as "wayland-0" is looked up inside XDG_RUNTIME_DIR, so it counts only
  // when that directory is set.
  return (display && display[0] == '/') || (runtime && *runtime);
}

// Takes one use of SDL's video, starting it for the first user. A failure leaves the count as it
// was, so the caller must not call stopVideo then.
bool startVideo(std::string& error) {
  if (g_videoUsers == 0) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The driver list is narrowed only when the run has named no driver itself; an explicit choice
    // is left to SDL even if it is Wayland.
    const bool skipWayland = (!asked || !*asked) && !waylandReachable();
    if (skipWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The hint is put back whether or not the start succeeded, because Create reads it again to
    // learn what the run asked for.
    if (skipWayland) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
      // With Wayland skipped and no DISPLAY set, neither kind of desktop is there, so a plain
      // sentence replaces SDL's driver error.
      error = skipWayland && !SDL_getenv("DISPLAY") ? "there is no display" : SDL_GetError();
      return false;
    }
    // Pads coming and going are window events too; a machine without the
    // joystick service still gets its window.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  }
  ++g_videoUsers;
  return true;
}

// Gives back one use. With two windows the first call takes the count from 2 to 1 and returns; the
// second reaches 0 and shuts the subsystems down, in the reverse of their starting order.
void stopVideo() {
  if (--g_videoUsers > 0) return;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

SdlWindow* SdlWindow::Create(std::string& error) {
  if (!startVideo(error)) return nullptr;
  // Without a display SDL falls back on drivers that show nothing; those
  // count only when the run names them (as the tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  // The hint also reflects the SDL_VIDEODRIVER environment variable, so naming "offscreen" or
  // "dummy" there lets the check below pass.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (!asked || !*asked) &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    error = "there is no display";
    // startVideo has already counted this user, and no SdlWindow will exist whose destructor could
    // give the use back.
    stopVideo();
    return nullptr;
  }
  // From here the object owns the use of the video subsystem; its destructor releases it.
  return new SdlWindow();
}

namespace {

// The window that message boxes belong to while it is open.
std::atomic<SDL_Window*> g_boxParent{nullptr};

struct BoxButton_s {
  MessageBoxResult result;
  const char* label;
};

// The buttons of a box, the default (Return) first and the cancelling one
// (Escape) last.
std::vector<BoxButton_s> boxButtons(MessageBoxButtons buttons) {
  // The order matters to showSdlMessageBox, which gives Return to the first entry and Escape to
  // the last.
  switch (buttons) {
    case MessageBoxButtons::Ok:
      return {{MessageBoxResult::Ok, "OK"}};
    case MessageBoxButtons::OkCancel:
      return {{MessageBoxResult::Ok, "OK"}, {MessageBoxResult::Cancel, "Cancel"}};
    case MessageBoxButtons::YesNo:
      return {{MessageBoxResult::Yes, "Yes"}, {MessageBoxResult::No, "No"}};
    case MessageBoxButtons::YesNoCancel:
      return {{MessageBoxResult::Yes, "Yes"}, {MessageBoxResult::No, "No"}, {MessageBoxResult::Cancel, "Cancel"}};
    case MessageBoxButtons::RetryCancel:
      return {{MessageBoxResult::Retry, "Retry"}, {MessageBoxResult::Cancel, "Cancel"}};
  }
  // Reached only by a value outside the enumerators; the box then still has a button to press.
  return {{MessageBoxResult::Ok, "OK"}};
}

// The presenter Open installs. True means the box was shown; false, for no open window or an SDL
// failure, leaves answer untouched.
bool showSdlMessageBox(const char* caption, const char* text, MessageBoxButtons buttons, MessageBoxResult& answer) {
  SDL_Window* parent = g_boxParent.load();
  if (!parent) return false;
  const std::vector<BoxButton_s> choices = boxButtons(buttons);
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // For Yes, No, Cancel, index 0 gets Return, index 1 nothing and index 2 Escape. A lone OK is
    // both first and last and gets both keys.
    if (i + 1 == choices.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The button's id is its index in choices, which is how the pressed id is turned back into a
    // result below.
    data.push_back({flags, static_cast<int>(i), choices[i].label});
  }
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, parent, caption, text, static_cast<int>(data.size()),
                                  data.data(), nullptr};
  // SDL reports -1 when the box is closed without a button, so the range test below must come
  // before the conversion to an index.
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;
  // Closing the box without a button takes the caller's answer.
  if (pressed >= 0 && static_cast<std::size_t>(pressed) < choices.size())
    answer = choices[static_cast<std::size_t>(pressed)].result;
  return true;
}

}  // namespace

SdlWindow::~SdlWindow() {
  // Another window opened later may have taken over the registration; only the window that still
  // holds it clears it. This happens before the window is destroyed, so no new box is given a dead
  // parent.
  if (m_window && g_boxParent.load() == m_window) {
    g_boxParent.store(nullptr);
    setMessageBoxPresenter(nullptr);
  }
  // Freeing the installed cursor puts the system's default back.
  if (m_cursor) SDL_FreeCursor(m_cursor);
  if (m_window) SDL_DestroyWindow(m_window);
  // Last, since freeing the cursor and the window needs the video subsystem still running.
  stopVideo();
}

// Creates the window hidden; Show makes it visible. The position is that of the outer frame, the
// size that of the client area. A second call succeeds without changing anything.
bool SdlWindow::Open(const char* title, int clientWidth, int clientHeight, int x, int y) {
  if (m_window) return true;
  // SDL reads these attributes while creating an OpenGL window, so they have to be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The device draws into a frame buffer of its own; the window's needs
  // colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  m_window = SDL_CreateWindow(title, x, y, clientWidth, clientHeight, flags | SDL_WINDOW_OPENGL);
  // Recorded before the fallback below, so a window made without OpenGL leaves HasOpenGl false
  // although Open succeeds.
  m_openGl = m_window != nullptr;
  // A video driver without OpenGL still gives a window, for what needs no
  // drawing.
  if (!m_window) m_window = SDL_CreateWindow(title, x, y, clientWidth, clientHeight, flags);
  if (!m_window) return false;
  // SDL_CreateWindow took x and y as the client area's corner; Place moves the window so that the
  // frame's corner lands there, as far as the borders are known.
  Place(x, y, clientWidth, clientHeight);
  g_boxParent.store(m_window);
  setMessageBoxPresenter(&showSdlMessageBox);
  return true;
}

void SdlWindow::GetBorders(int& top, int& left, int& bottom, int& right) const {
  top = left = bottom = right = 0;
  // SDL fails here where the platform cannot tell the borders. They then count as 0, and callers
  // treat the client area as the whole window.
  if (m_window && SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
}

ScreenRect_s SdlWindow::GetOuterRect() const {
  if (!m_window) return {0, 0, 0, 0};
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(m_window, &x, &y);
  SDL_GetWindowSize(m_window, &width, &height);
  int top, left, bottom, right;
  GetBorders(top, left, bottom, right);
  // SDL's position and size are the client area's, so the borders are added outwards. A client
  // area of 800x600 at (108, 131) with borders of 8 and a top of 31 gives {100, 100, 916, 739}.
  return {x - left, y - top, x + width + right, y + height + bottom};
}

void SdlWindow::GetClientSize(int& width, int& height) const {
  width = height = 0;
  if (m_window) SDL_GetWindowSize(m_window, &width, &height);
}

void SdlWindow::Place(int x, int y, int clientWidth, int clientHeight) {
  if (!m_window) return;
  int top, left, bottom, right;
  GetBorders(top, left, bottom, right);
  SDL_SetWindowSize(m_window, clientWidth, clientHeight);
  // The inverse of GetOuterRect: an outer corner of (100, 100) with a left border of 8 and a top
  // of 31 puts the client area at (108, 131).
  SDL_SetWindowPosition(m_window, x + left, y + top);
}

void SdlWindow::SetMinimumClientSize(int width, int height) {
  if (m_window) SDL_SetWindowMinimumSize(m_window, width, height);
}

void SdlWindow::Show() {
  if (m_window) SDL_ShowWindow(m_window);
}

void SdlWindow::Hide() {
  if (m_window) SDL_HideWindow(m_window);
}

void SdlWindow::Maximise() {
  if (m_window) SDL_MaximizeWindow(m_window);
}

bool SdlWindow::IsShown() const {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0;
}

bool SdlWindow::IsMaximised() const {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool SdlWindow::IsMinimised() const {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

// Three cases: off returns to a window, on without a mode covers the desktop at its present
// resolution, and on with a mode switches the display to the nearest one it offers.
bool SdlWindow::SetFullScreen(bool on, const VideoMode_s* mode) {
  if (!m_window) return false;
  if (!on) return SDL_SetWindowFullscreen(m_window, 0) == 0;
  if (!mode) return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  // Fields left at zero, such as the pixel format, express no preference to SDL.
  SDL_DisplayMode wanted = {};
  wanted.w = mode->width;
  wanted.h = mode->height;
  wanted.refresh_rate = mode->refreshRate;
  SDL_DisplayMode closest;
  // Null when the display has no mode large enough; the window then stays as it was.
  if (!SDL_GetClosestDisplayMode(GetDisplayIndex(), &wanted, &closest)) return false;
  // SDL_WINDOW_FULLSCREEN uses the mode stored with the window, so the mode must be set before the
  // switch.
  if (SDL_SetWindowDisplayMode(m_window, &closest) != 0) return false;
  return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlWindow::IsFullScreen() const {
  // SDL's desktop full-screen flag contains this bit, so both kinds of full screen are recognised.
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

int SdlWindow::GetDisplayIndex() const {
  const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
  // SDL answers a negative number on failure; the first display stands in, so callers get an index
  // they can pass on.
  return display < 0 ? 0 : display;
}

std::vector<ScreenRect_s> SdlWindow::GetDisplayBounds() const {
  std::vector<ScreenRect_s> bounds;
  const int count = SDL_GetNumVideoDisplays();
  for (int display = 0; display < count; ++display) {
    SDL_Rect rect;
    // A display that cannot be read is left out, so a place in this list equals the display index
    // only when none was skipped.
    if (SDL_GetDisplayBounds(display, &rect) != 0) continue;
    // Right and bottom are exclusive: a display at x 1920 that is 2560 wide ends at 4480.
    bounds.push_back({rect.x, rect.y, rect.x + rect.w, rect.y + rect.h});
  }
  return bounds;
}

std::vector<VideoMode_s> SdlWindow::GetDisplayModes(int display) const {
  std::vector<VideoMode_s> modes;
  // Negative on failure, in which case the loop does not run and the desktop mode below is tried.
  const int count = SDL_GetNumDisplayModes(display);
  for (int index = 0; index < count; ++index) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, index, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
  }
  // Some drivers (the offscreen one) list no usable mode; the desktop's is
  // always there.
  if (modes.empty()) {
    const VideoMode_s desktop = GetDesktopMode(display);
    // GetDesktopMode gives zeros when it fails, so the list can still come back empty.
    if (desktop.width > 0 && desktop.height > 0) modes.push_back(desktop);
  }
  return modes;
}

VideoMode_s SdlWindow::GetDesktopMode(int display) const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {0, 0, 0};
  return {mode.w, mode.h, mode.refresh_rate};
}

void SdlWindow::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::IsCursorVisible() const {
  // SDL_QUERY only reads the state; visibility belongs to SDL as a whole and not to this window.
  return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void SdlWindow::SetCursorConfined(bool confined) {
  if (!m_window) return;
  // Remembered because the rectangle given to SDL is a fixed size; PollEvent calls this method
  // again after a resize to fit it to the new client area.
  m_cursorConfined = confined;
  if (!confined) {
    SDL_SetWindowMouseRect(m_window, nullptr);
    return;
  }
  int width = 0;
  int height = 0;
  GetClientSize(width, height);
  const SDL_Rect client = {0, 0, width, height};
  SDL_SetWindowMouseRect(m_window, &client);
}

void SdlWindow::WarpCursor(int x, int y) {
  if (m_window) SDL_WarpMouseInWindow(m_window, x, y);
}

// Builds and installs a cursor from width * height pixels of four bytes each, in the order red,
// green, blue, alpha. On failure the former cursor stays in use.
bool SdlWindow::SetColourCursor(const std::uint8_t* rgba, int width, int height, int hotX,
                                int hotY) {
  if (!rgba || width <= 0 || height <= 0) return false;
  // SDL reads the pixels only while it makes the cursor.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
  SDL_FreeSurface(surface);
  if (!cursor) return false;
  // The new cursor is installed before the one it replaces is freed.
  SDL_SetCursor(cursor);
  if (m_cursor) SDL_FreeCursor(m_cursor);
  m_cursor = cursor;
  return true;
}

// The arrow is a cursor object too, so it goes into m_cursor and replaces a colour cursor in the
// same order: install, then free.
void SdlWindow::SetArrowCursor() {
  SDL_Cursor* cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (!cursor) return;
  SDL_SetCursor(cursor);
  if (m_cursor) SDL_FreeCursor(m_cursor);
  m_cursor = cursor;
}

void SdlWindow::SetScreenSaverEnabled(bool enabled) {
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void SdlWindow::ShowMessage(const char* caption, const char* text) {
  // Without a window, or when SDL cannot show the box, the message goes to stderr so that it is
  // not lost.
  if (m_window && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, m_window) == 0) {
    return;
  }
  std::fprintf(stderr, "vorsk: %s: %s\n", caption, text);
}

// Translates the next event of interest and returns true; events without a counterpart are dropped
// and the loop goes on. False means the queue is empty, and event then holds nothing to use.
bool SdlWindow::PollEvent(WindowEvent_s& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    // Cleared for each SDL event, so fields a kind does not set keep their defaults.
    event = WindowEvent_s{};
    switch (sdl.type) {
      case SDL_QUIT:
        event.kind = WindowEvent_s::Quit;
        return true;
      case SDL_WINDOWEVENT:
        switch (sdl.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            // SDL also queues SDL_QUIT when its last window is closed, so a caller may see Quit
            // more than once.
            event.kind = WindowEvent_s::Quit;
            return true;
          case SDL_WINDOWEVENT_MOVED:
            event.kind = WindowEvent_s::Moved;
            event.x = sdl.window.data1;
            event.y = sdl.window.data2;
            return true;
          // SDL sends this for resizes by the user and by the program alike. The narrower
          // SDL_WINDOWEVENT_RESIZED falls to the default, so one change is not reported twice.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.kind = WindowEvent_s::Resized;
            // For Resized, x and y carry the new width and height.
            event.x = sdl.window.data1;
            event.y = sdl.window.data2;
            if (m_cursorConfined) SetCursorConfined(true);
            return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.kind = WindowEvent_s::FocusGained;
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = WindowEvent_s::FocusLost;
            return true;
          case SDL_WINDOWEVENT_MINIMIZED:
            event.kind = WindowEvent_s::Minimised;
            return true;
          case SDL_WINDOWEVENT_MAXIMIZED:
            event.kind = WindowEvent_s::Maximised;
            return true;
          case SDL_WINDOWEVENT_RESTORED:
            event.kind = WindowEvent_s::Restored;
            return true;
          default:
            break;
        }
        // Reached only by window events the inner switch ignores; the loop then takes the next
        // one.
        break;
      case SDL_MOUSEMOTION:
        event.kind = WindowEvent_s::MouseMotion;
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        event.kind = WindowEvent_s::MouseButton;
        event.x = sdl.button.x;
        event.y = sdl.button.y;
        event.button = sdl.button.button;
        event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
        return true;
      case SDL_MOUSEWHEEL:
        event.kind = WindowEvent_s::MouseWheel;
        // A flipped wheel, as with natural scrolling, reports the opposite sign. A y of 1 becomes
        // -1, so the sign means the same in both settings.
        event.y = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        return true;
      case SDL_TEXTINPUT:
        event.kind = WindowEvent_s::Text;
        event.text = sdl.text.text;
        return true;
      // Every pad is a joystick, so these two tell of each pad once.
      case SDL_JOYDEVICEADDED:
        // Only the fact of a change is passed on, not which pad it was.
        event.kind = WindowEvent_s::DeviceAdded;
        return true;
      case SDL_JOYDEVICEREMOVED:
        event.kind = WindowEvent_s::DeviceRemoved;
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace os
