/*
 * Opens the main window and turns the platform's event queue into engine state, one drain per
 * Update. Create puts the window where the saved placement or the "Graphics" settings want it
 * before showing it. After that, move, resize and state events refresh the noted placement, and
 * the quit event writes it to the settings store. SetWindowPos and the resize handling share the
 * last known client size and skip the resize callback when the size they see matches it. The
 * cursor's visibility is joined from three independent flags, one of them driven by the time since
 * the last mouse activity.
 */
#include "engine/graphics/Win7WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/thread/EventSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/system/Engine.h"
#include "engine/files/MountManager.h"
#include "engine/system/EngineEvents.h"
#include "platform/gfx/CursorFile.h"
#include "platform/os/DebugLog.h"
#include "platform/os/HeadlessWindow.h"

namespace qvl {

namespace {

constexpr std::uint32_t kCursorHideMilliseconds = 5000;
constexpr const char* kPlacementValue = "WindowData";
// A cursor file of the largest images is far below this.
constexpr std::int64_t kMaxCursorFileBytes = 4 << 20;

// A "Graphics" setting as an integer (floats truncated); false when absent.
bool graphicsSetting(const char* name, int& value) {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  ConfigVar_c* setting = config ? config->FindVariable(name, "Graphics") : nullptr;
  // The value is written only on the paths that return true, so a caller can preset a default, as
  // RestorePlacement does with the window's position.
  if (!setting) return false;
  switch (setting->GetType()) {
    case CONFIGVAR_INT:
      value = setting->GetInt();
      return true;
    case CONFIGVAR_UINT:
      value = static_cast<int>(setting->GetUInt());
      return true;
    case CONFIGVAR_FLOAT:
      value = static_cast<int>(setting->GetFloat());
      return true;
    default:
      return false;
  }
}

std::uint32_t engineTick() {
  Engine_c* engine = Engine_c::GetInstance();
  // Without an engine the clock stands at 0, so the idle time between two such ticks is 0 as well.
  return engine ? engine->GetTickCountMs() : 0;
}

}  // namespace

WindowRect_s Win7WindowSystem_c::ApplySizingLimits(int edge, WindowRect_s proposed, int side,
                                                   int topFrame, const SizingLimits_s& limits) {
  // The frame is taken off here and added back in the returned rectangle, so neither the minimum
  // nor the aspect counts it.
  int cl = proposed.left + side;
  int cr = proposed.right - side;
  int ct = proposed.top + topFrame;
  int cb = proposed.bottom - side;
  // How far the client area falls short of the minimum, 0 when it is large enough. With side 8, an
  // outer width of 300 leaves 284 for the client; a minimum of 320 then gives a shortage of 36.
  const int dw = std::max(0, limits.minWidth - (cr - cl));
  const int dh = std::max(0, limits.minHeight - (cb - ct));
  const bool left = edge == EdgeLeft || edge == EdgeTopLeft || edge == EdgeBottomLeft;
  const bool right = edge == EdgeRight || edge == EdgeTopRight || edge == EdgeBottomRight;
  const bool top = edge == EdgeTop || edge == EdgeTopLeft || edge == EdgeTopRight;
  const bool bottom = edge == EdgeBottom || edge == EdgeBottomLeft || edge == EdgeBottomRight;
  // Only the dragged side moves to make up the shortage, so the opposite side stays put. A drag of
  // the top edge alone therefore leaves the width as proposed.
  if (left) cl -= dw;
  if (right) cr += dw;
  if (top) ct -= dh;
  if (bottom) cb += dh;
  if (limits.keepAspect) {
    if ((left || right) && (top || bottom)) {
      int width = cr - cl;
      int height = cb - ct;
      // For a corner, the dimension that is too small for the aspect is enlarged. At aspect 0.5,
      // 800 x 600 has the ratio 0.75 and becomes 1200 x 600, while 1000 x 400 has 0.4 and becomes
      // 1000 x 500. The width test keeps the ratio from dividing by zero.
      if (width != 0 && limits.aspect < static_cast<double>(height) / width) {
        width = static_cast<int>(height / limits.aspect);
      } else {
        height = static_cast<int>(width * limits.aspect);
      }
      // The corner opposite the dragged one is the anchor: the new size is measured from it.
      if (left) {
        cl = cr - width;
      } else {
        cr = cl + width;
      }
      if (top) {
        ct = cb - height;
      } else {
        cb = ct + height;
      }
    } else if (left || right) {
      // A drag of one vertical side derives the height from the width and moves the bottom, so the
      // top stays fixed. At aspect 0.5 a client 1000 wide becomes 500 high.
      cb = ct + static_cast<int>((cr - cl) * limits.aspect);
    } else if ((top || bottom) && limits.aspect != 0.0) {
      // A drag of the top or bottom derives the width from the height and moves the right side.
      // The aspect divides here, hence the test for 0 in the condition.
      cr = cl + static_cast<int>((cb - ct) / limits.aspect);
    }
  }
  return {cl - side, ct - topFrame, cr + side, cb + side};
}

void Win7WindowSystem_c::GetDefaultClientSize(int desktopWidth, int desktopHeight, int& width,
                                              int& height) {
  // The two dimensions are chosen independently, so a desktop of 1600 x 800 gives 1440 x 480.
  width = desktopWidth >= 1440 ? 1440 : 640;
  height = desktopHeight >= 900 ? 900 : 480;
}

Win7WindowSystem_c* Win7WindowSystem_c::Create(int show, os::Window* window) {
  if (!window) window = new os::HeadlessWindow();
  const os::VideoMode_s desktop = window->GetDesktopMode(window->GetDisplayIndex());
  int width = 0;
  int height = 0;
  GetDefaultClientSize(desktop.width, desktop.height, width, height);
  const char* title = "Vorsk";
  if (Engine_c* engine = Engine_c::GetInstance()) {
    if (engine->GetName().Length() > 0) title = engine->GetName().Data();
  }
  // Half of what the desktop leaves over goes before the window: 1440 x 900 on 1920 x 1080 opens
  // at (240, 90).
  if (!window->Open(title, width, height, (desktop.width - width) / 2,
                    (desktop.height - height) / 2)) {
    // The window belongs to this call from the start, so a failed open destroys it and the caller
    // must not use the pointer again.
    delete window;
    return nullptr;
  }
  Win7WindowSystem_c* system = new Win7WindowSystem_c(window, title);
  // The placement is restored before the window is shown, so it does not first appear at the
  // default place and then jump.
  system->m_restored = system->RestorePlacement();
  // Records the size after the restore, so that a later resize event with the same size is not
  // taken for a change.
  window->GetClientSize(system->m_clientWidth, system->m_clientHeight);
  if (show) window->Show();
  // Until a placement is noted or restored the show command is 0, which SavePlacement does not
  // write. Noting it now lets a run without any move or resize save its window too.
  system->StorePlacement();
  system->Register(true);
  return system;
}

Win7WindowSystem_c::~Win7WindowSystem_c() {
  delete m_window;
}

WindowRect_s Win7WindowSystem_c::GetWindowRect() const {
  const os::ScreenRect_s outer = m_window->GetOuterRect();
  return {outer.left, outer.top, outer.right, outer.bottom};
}

WindowRect_s Win7WindowSystem_c::GetClientRect() const {
  int width = 0;
  int height = 0;
  m_window->GetClientSize(width, height);
  return {0, 0, width, height};
}

void Win7WindowSystem_c::PlaceOuter(int x, int y, int width, int height) {
  const os::ScreenRect_s outer = m_window->GetOuterRect();
  int clientWidth = 0;
  int clientHeight = 0;
  m_window->GetClientSize(clientWidth, clientHeight);
  // Place takes an outer position but a client size, so the frame is measured from the present
  // window and subtracted. An outer width of 816 around a client of 800 makes the frame 16, and a
  // request for 1000 becomes a client width of 984.
  const int frameWidth = (outer.right - outer.left) - clientWidth;
  const int frameHeight = (outer.bottom - outer.top) - clientHeight;
  m_window->Place(x, y, std::max(width - frameWidth, m_limits.minWidth),
                  std::max(height - frameHeight, m_limits.minHeight));
}

void Win7WindowSystem_c::SetWindowPos(int x, int y, int width, int height, int /*flags*/) {
  PlaceOuter(x, y, width, height);
  int clientWidth = 0;
  int clientHeight = 0;
  m_window->GetClientSize(clientWidth, clientHeight);
  // Moving without a change of client size ends here. Otherwise the new size is stored before the
  // callback runs, so a resize event that reports the same size later does not run it a second
  // time.
  if (clientWidth == m_clientWidth && clientHeight == m_clientHeight) return;
  m_clientWidth = clientWidth;
  m_clientHeight = clientHeight;
  if (m_resize) m_resize(clientWidth, clientHeight);
}

void Win7WindowSystem_c::SetMinClientSize(int width, int height) {
  m_limits.minWidth = width;
  m_limits.minHeight = height;
  // The platform is told the minimum as well as m_limits, which PlaceOuter and LimitResize work
  // from.
  m_window->SetMinimumClientSize(width, height);
}

void Win7WindowSystem_c::SetAspectLock(bool on, double aspect) {
  // Only recorded here: the window keeps its present shape until the next change of client size
  // passes through LimitResize.
  m_limits.keepAspect = on;
  m_limits.aspect = aspect;
}

void Win7WindowSystem_c::Show(int /*blendMilliseconds*/) {
  m_window->Show();
}

void Win7WindowSystem_c::SetCursorVisible(bool visible) {
  m_cursorVisible = visible;
  ApplyCursorVisibility();
}

void Win7WindowSystem_c::SetAlwaysShowCursor(bool on) {
  m_alwaysShowCursor = on;
  ApplyCursorVisibility();
}

void Win7WindowSystem_c::ApplyCursorVisibility() {
  // The platform's cursor is hidden only over the window's client area.
  m_window->SetCursorVisible(m_cursorVisible && m_alwaysShowCursor && !m_cursorAutoHidden);
}

void Win7WindowSystem_c::SetArrowCursor() {
  m_window->SetArrowCursor();
}

bool Win7WindowSystem_c::SetCursorFromFile(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!path || !mounts) return false;
  // The size is checked before the read, so an oversized file is not loaded into memory.
  if (mounts->GetSize(path) > kMaxCursorFileBytes) {
    os::debugLogLine("window: cursor %s is refused: the file is too large", path);
    return false;
  }
  char* buffer = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &buffer, false);
  // Takes the buffer over before the size is tested, so it is freed on the failing returns as
  // well.
  const std::unique_ptr<char[]> owned(buffer);
  if (size <= 0) {
    os::debugLogLine("window: cursor %s cannot be read", path);
    return false;
  }
  gfx::CursorImage_s cursor;
  std::string error;
  if (!gfx::ReadCursorFile(buffer, static_cast<std::size_t>(size), cursor, error)) {
    os::debugLogLine("window: cursor %s is refused: %s", path, error.c_str());
    return false;
  }
  if (!m_window->SetColourCursor(cursor.rgba.data(), cursor.width, cursor.height, cursor.hotX,
                                 cursor.hotY)) {
    os::debugLogLine("window: cursor %s is refused by the platform", path);
    return false;
  }
  return true;
}

float Win7WindowSystem_c::GetDesktopAspect(bool refresh) {
  // 0 doubles as "not computed yet", so a result of 0 is worked out again at each call.
  if (!refresh && m_desktopAspect != 0.0f) return m_desktopAspect;
  const std::vector<os::VideoMode_s> modes = m_window->GetDisplayModes(0);
  os::VideoMode_s widest = m_window->GetDesktopMode(0);
  for (std::size_t i = 0; i < modes.size(); ++i) {
    // The first listed mode replaces the desktop mode even when it is narrower. The strict
    // comparison keeps the earlier of two equally wide modes: from 1280 x 1024, 1920 x 1200 and
    // 1920 x 1080, the second wins and gives 1.6.
    if (i == 0 || modes[i].width > widest.width) widest = modes[i];
  }
  m_desktopAspect =
      widest.height > 0 ? static_cast<float>(widest.width) / static_cast<float>(widest.height) : 0.0f;
  return m_desktopAspect;
}

void Win7WindowSystem_c::GetCursorPos(int& x, int& y) const {
  x = m_cursorX;
  y = m_cursorY;
}

void Win7WindowSystem_c::SetCursorPos(int x, int y) {
  // Stored at once, so GetCursorPos gives the new position before any motion event arrives. With
  // auto-hide on, a warp of more than two pixels from the noted point also counts as activity.
  m_cursorX = x;
  m_cursorY = y;
  m_window->WarpCursor(x, y);
}

void Win7WindowSystem_c::SetAutoHideCursor(bool on) {
  // The hidden state must be lifted here, because UpdateCursorAutoHide does nothing once the
  // option is off.
  if (!on && m_cursorAutoHidden) {
    m_cursorAutoHidden = false;
    ApplyCursorVisibility();
  }
  m_autoHideCursor = on;
}

void Win7WindowSystem_c::NoteActivity() {
  m_lastActivity = engineTick();
}

namespace {

const char* errorMessage(int message) {
  // The order follows Error_e, whose values index this table; an index outside it gives an empty
  // text.
  static const char* const kMessages[] = {
      "Failed to create DirectX9 device.  Try restarting application.",
      "Failed to find DX9.  Try restarting application.",
      "D3D CAPS failed.  Try restarting application.",
  };
  return message >= 0 && message < 3 ? kMessages[message] : "";
}

}  // namespace

String_c Win7WindowSystem_c::FormatErrorCode(int message, std::uint32_t code) {
  // snprintf cuts the text at 255 characters, which the three short messages do not reach. A code
  // of 31 ends the text with (0x1f).
  char text[256];
  std::snprintf(text, sizeof(text), "An error has occurred\n\n%s\n\n(0x%x)", errorMessage(message),
                code);
  return String_c(text);
}

String_c Win7WindowSystem_c::FormatErrorText(int message, const char* detail) {
  String_c text("An error has occurred\n\n");
  text += errorMessage(message);
  text += "\n\n";
  text += detail ? detail : "";
  return text;
}

void Win7WindowSystem_c::ShowErrorCode(int message, std::uint32_t code) {
  Engine_c* engine = Engine_c::GetInstance();
  // The formatted string is a temporary that lives until the end of this statement, so its text
  // stays valid during the call.
  m_window->ShowMessage(engine ? engine->GetName().Data() : "", FormatErrorCode(message, code).Data());
}

void Win7WindowSystem_c::ShowErrorText(int message, const char* detail) {
  Engine_c* engine = Engine_c::GetInstance();
  m_window->ShowMessage(engine ? engine->GetName().Data() : "", FormatErrorText(message, detail).Data());
}

void Win7WindowSystem_c::StorePlacement() {
  // In full screen the window's rectangle is not the one to return to, so the last windowed
  // placement is kept.
  if (!m_windowed) return;
  if (m_window->IsMinimised()) {
    // The normal rectangle is left alone here and in the maximised case, so the size to go back to
    // survives both states.
    m_placement.showCommand = WindowPlacement_s::kShowMinimised;
  } else if (m_window->IsMaximised()) {
    m_placement.showCommand = WindowPlacement_s::kShowMaximised;
  } else {
    m_placement.showCommand = WindowPlacement_s::kShowNormal;
    m_placement.normal = m_window->GetOuterRect();
  }
}

void Win7WindowSystem_c::SavePlacement() {
  // Returning without a write leaves the value of an earlier save in the store.
  if (m_placement.showCommand != WindowPlacement_s::kShowNormal &&
      m_placement.showCommand != WindowPlacement_s::kShowMaximised) {
    return;
  }
  if (!m_store.Write(kPlacementValue, WriteWindowPlacement(m_placement))) {
    os::debugLogLine("window: %s/%s cannot be written", m_store.GetFolder().c_str(),
                     kPlacementValue);
  }
}

bool Win7WindowSystem_c::RestorePlacement() {
  bool restored = false;
  std::vector<std::uint8_t> bytes;
  // A value larger than a placement is read far enough to be refused.
  if (m_store.Read(kPlacementValue, bytes, 4096)) {
    WindowPlacement_s placement;
    const char* reason = "";
    if (ReadWindowPlacement(bytes.data(), bytes.size(), m_window->GetDisplayBounds(), placement,
                            reason)) {
      m_placement = placement;
      const os::ScreenRect_s& r = placement.normal;
      // Goes through PlaceOuter because the saved rectangle includes the frame.
      PlaceOuter(r.left, r.top, r.right - r.left, r.bottom - r.top);
      restored = true;
    } else {
      os::debugLogLine("window: %s/%s is refused: %s", m_store.GetFolder().c_str(),
                       kPlacementValue, reason);
    }
  }
  int width = 0;
  int height = 0;
  // The settings come second and so override the saved placement. Either size missing skips the
  // whole step, the position included.
  if (graphicsSetting("WindowWidth", width) && graphicsSetting("WindowHeight", height)) {
    const os::ScreenRect_s outer = m_window->GetOuterRect();
    int x = outer.left;
    int y = outer.top;
    // x and y already hold the present position, which remains when a setting is absent.
    graphicsSetting("WindowXPos", x);
    graphicsSetting("WindowYPos", y);
    // Unlike the saved rectangle, the configured size is the client area's, so no frame is
    // subtracted.
    m_window->Place(x, y, std::max(width, kMinimumClientWidth),
                    std::max(height, kMinimumClientHeight));
  }
  return restored;
}

void Win7WindowSystem_c::DeleteSavedPlacement() {
  m_store.Remove(kPlacementValue);
}

void Win7WindowSystem_c::RestoreStyleAndPlacement() {
  const os::ScreenRect_s outer = m_window->GetOuterRect();
  int clientWidth = 0;
  int clientHeight = 0;
  m_window->GetClientSize(clientWidth, clientHeight);
  const os::ScreenRect_s& r = m_placement.normal;
  // The rectangle stays empty until a normal placement has been noted or restored; the window then
  // keeps its present position and size.
  if (r.right > r.left && r.bottom > r.top) {
    m_window->Place(r.left, r.top, r.right - r.left - ((outer.right - outer.left) - clientWidth),
                    r.bottom - r.top - ((outer.bottom - outer.top) - clientHeight));
  }
  // Maximising comes after the normal rectangle is set, so that restoring the window later can
  // return to it.
  if (m_placement.showCommand == WindowPlacement_s::kShowMaximised) m_window->Maximise();
  m_window->Show();
}

void Win7WindowSystem_c::Update(float /*dt*/) {
  os::WindowEvent_s event;
  while (m_window->PollEvent(event)) {
    HandleEvent(event);
    // Events queued behind the quit are left unread by this call.
    if (event.kind == os::WindowEvent_s::Quit) break;
  }
  UpdateCursorAutoHide();
}

void Win7WindowSystem_c::HandleEvent(const os::WindowEvent_s& event) {
  switch (event.kind) {
    case os::WindowEvent_s::Quit:
      // Writes the placement noted by earlier events, without asking the window again.
      SavePlacement();
      if (Engine_c* engine = Engine_c::GetInstance()) engine->SetQuit(true);
      break;
    case os::WindowEvent_s::Resized:
      // The limits come first, so the placement is noted after any correction of the size.
      LimitResize(event.x, event.y);
      StorePlacement();
      break;
    case os::WindowEvent_s::Moved:
      StorePlacement();
      // On another display the device is reset for it.
      if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance()) graphics->CheckMonitor();
      break;
    case os::WindowEvent_s::Minimised:
    case os::WindowEvent_s::Maximised:
    case os::WindowEvent_s::Restored:
      StorePlacement();
      break;
    case os::WindowEvent_s::MouseMotion:
      // Motion is not counted as activity here: UpdateCursorAutoHide judges it by distance, so
      // that jitter does not keep the cursor shown.
      m_cursorX = event.x;
      m_cursorY = event.y;
      break;
    case os::WindowEvent_s::MouseButton:
      m_lastActivity = engineTick();
      break;
    case os::WindowEvent_s::MouseWheel:
      NoteActivity();
      break;
    case os::WindowEvent_s::Text:
      if (InputSystem_c* input = InputSystem_c::GetInstance()) {
        input->AddTypedText(event.text.c_str());
      }
      break;
    case os::WindowEvent_s::DeviceAdded:
    case os::WindowEvent_s::DeviceRemoved:
      // The event is made only when its manager exists. DXInputSystem_c listens for it and rescans
      // the gamepads in its next Update.
      if (ChangeWindowsDeviceEventManager_t::GetInstance()) {
        if (EventSystem_c* events = EventSystem_c::GetInstance()) {
          events->PostDelayed(new ChangeWindowsDeviceEvent_c(), 0.0f);
        }
      }
      break;
    default:
      break;
  }
}

void Win7WindowSystem_c::LimitResize(int width, int height) {
  const bool widthChanged = width != m_clientWidth;
  const bool heightChanged = height != m_clientHeight;
  if (!widthChanged && !heightChanged) return;
  // The top left corner is treated as fixed. With the aspect locked at 0.5, going from 800 x 400
  // to 1000 x 400 changes only the width, so the right edge is chosen and the result is 1000 x
  // 500.
  const int edge = widthChanged && heightChanged ? EdgeBottomRight
                   : widthChanged                ? EdgeRight
                                                 : EdgeBottom;
  const WindowRect_s limited =
      ApplySizingLimits(edge, {0, 0, width, height}, 0, 0, m_limits);
  const int limitedWidth = limited.right - limited.left;
  const int limitedHeight = limited.bottom - limited.top;
  if (limitedWidth != width || limitedHeight != height) {
    const os::ScreenRect_s outer = m_window->GetOuterRect();
    m_window->Place(outer.left, outer.top, limitedWidth, limitedHeight);
  }
  // The corrected size is stored, not the reported one, so a resize event caused by the Place
  // above matches it and returns early instead of looping.
  m_clientWidth = limitedWidth;
  m_clientHeight = limitedHeight;
  if (m_resize) m_resize(limitedWidth, limitedHeight);
}

void Win7WindowSystem_c::UpdateCursorAutoHide() {
  if (!m_autoHideCursor) return;
  const std::uint32_t tick = engineTick();
  // The noted point starts at a huge value, so the first check counts as movement and starts the
  // idle time afresh.
  const float dx = static_cast<float>(m_cursorX) - m_notedX;
  const float dy = static_cast<float>(m_cursorY) - m_notedY;
  // Compares squared distances: the cursor must be more than 2 pixels from the noted point, so (2,
  // 0) is ignored and (2, 1) counts. The point moves only then, so slow drift adds up until it
  // counts.
  if (dx * dx + dy * dy > 4.0f) {
    m_notedX = static_cast<float>(m_cursorX);
    m_notedY = static_cast<float>(m_cursorY);
    m_lastActivity = tick;
  }
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms.
  const bool visible = tick - m_lastActivity < kCursorHideMilliseconds;
  // The platform is called only when the state flips, not every frame.
  if (visible == !m_cursorAutoHidden) return;
  m_cursorAutoHidden = !visible;
  ApplyCursorVisibility();
}

}  // namespace qvl
