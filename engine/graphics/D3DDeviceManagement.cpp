// The device management of qvl::D3DGraphicsSystem_c: display modes,
// windowed and full-screen presentation and the reset protocol.
#include <algorithm>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/Win7WindowSystem.h"
#include "engine/system/Engine.h"

namespace qvl {

namespace {

constexpr const char* kGraphicsGroup = "Graphics";

// Reads a setting as an int whichever numeric type it has, since SetFullScreenMode stores the
// sizes as int and the refresh rate as unsigned. A float loses its fraction; a missing setting or
// another type gives 0.
int graphicsSetting(const char* name) {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  ConfigVar_c* setting = config ? config->FindVariable(name, kGraphicsGroup) : nullptr;
  if (!setting) return 0;
  switch (setting->GetType()) {
    case CONFIGVAR_INT:
      return setting->GetInt();
    case CONFIGVAR_UINT:
      return static_cast<int>(setting->GetUInt());
    case CONFIGVAR_FLOAT:
      return static_cast<int>(setting->GetFloat());
    default:
      return 0;
  }
}

bool operator==(const DisplayMode_s& a, const DisplayMode_s& b) {
  return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate;
}

// Orders by width, then height, then refresh rate, so 1280x720 at 60 comes before 1280x1024 at 50.
bool precedes(const DisplayMode_s& a, const DisplayMode_s& b) {
  if (a.width != b.width) return a.width < b.width;
  if (a.height != b.height) return a.height < b.height;
  return a.refreshRate < b.refreshRate;
}

}  // namespace

// Replaces the request with the nearest listed mode; an empty list or an exact match leaves it
// alone. Among modes that fit inside the request the refresh rate counts before the size: for
// 1920x1080 at 60, a 1280x720 mode at 60 beats a 1600x900 mode at 50.
void D3DGraphicsSystem_c::FindBestDisplayMode(const Vector_c<DisplayMode_s>& modes, int& width,
                                              int& height, int& refreshRate) {
  if (modes.IsEmpty()) return;
  const DisplayMode_s request = {width, height, refreshRate};
  const DisplayMode_s* best = nullptr;
  const DisplayMode_s* fallback = nullptr;
  for (const DisplayMode_s& mode : modes) {
    if (mode == request) return;
    // A refresh rate of 0 or less in the request sets no limit, which is what a missing setting
    // gives.
    const bool fits = mode.width <= width && mode.height <= height &&
                      (refreshRate <= 0 || mode.refreshRate <= refreshRate);
    if (fits) {
      if (!best || mode.refreshRate > best->refreshRate ||
          (mode.refreshRate == best->refreshRate &&
           (mode.width > best->width ||
            (mode.width == best->width && mode.height > best->height)))) {
        best = &mode;
      }
    } else if (!fallback || (mode.width >= fallback->width && mode.height >= fallback->height &&
                             mode.refreshRate >= fallback->refreshRate)) {
      fallback = &mode;
    }
  }
  // The list is not empty and its first mode sets either best or fallback, so chosen is not null.
  const DisplayMode_s* chosen = best ? best : fallback;
  width = chosen->width;
  height = chosen->height;
  refreshRate = chosen->refreshRate;
}

void D3DGraphicsSystem_c::FindBestDisplayMode(int& width, int& height, int& refreshRate) const {
  FindBestDisplayMode(m_displayModes, width, height, refreshRate);
}

// Rebuilds the sorted mode list and returns the index of the device's default mode in it, or 0
// when the device names none or it is not found.
int D3DGraphicsSystem_c::EnumerateDisplayModes() {
  m_displayModes.Clear();
  m_currentDisplayMode = 0;
  const auto& modes = m_device->GetDisplayModes();
  for (const ::gfx::DisplayMode_s& mode : modes) {
    m_displayModes.PushBack({mode.width, mode.height, mode.refreshRate});
  }
  std::stable_sort(m_displayModes.begin(), m_displayModes.end(), precedes);
  const int defaultIndex = m_device->GetDefaultDisplayModeIndex();
  if (defaultIndex < 0 || defaultIndex >= static_cast<int>(modes.size())) return 0;
  // The default index counts in the device's own order, which the sort has changed, so the mode is
  // looked up there and then found again by its values.
  const ::gfx::DisplayMode_s& desktop = modes[static_cast<std::size_t>(defaultIndex)];
  for (int i = 0; i < m_displayModes.Count(); ++i) {
    if (m_displayModes[i] == DisplayMode_s{desktop.width, desktop.height, desktop.refreshRate}) {
      m_currentDisplayMode = i;
      break;
    }
  }
  return m_currentDisplayMode;
}

void D3DGraphicsSystem_c::RequestReset() {
  // While a reset is pending further requests change nothing, so handlers already told of the loss
  // are not told again.
  if (IsResetPending()) return;
  GraphicsSystem_c::RequestReset();
  m_releasePending = true;
  m_forceReset = true;
}

// Changes the flags and the window object's mode; the platform window and the device follow in
// ResetForPresentation. The entering and leaving flags tell it whether to save or restore the
// window's style and placement.
void D3DGraphicsSystem_c::ToggleFullScreen() {
  m_fullScreen = !m_fullScreen;
  if (Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance()) {
    window->SetWindowed(!m_fullScreen);
  }
  m_enteringFullScreen = m_fullScreen;
  m_leavingFullScreen = !m_fullScreen;
  RequestReset();
}

// Stores the mode in the settings even when apply is false. The reset takes the mode from those
// settings, not from these arguments, so they must be written before it runs.
void D3DGraphicsSystem_c::SetFullScreenMode(int width, int height, int refreshRate, bool apply) {
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    config->GetOrCreateVariable("FullScreenWidth", kGraphicsGroup)->SetInt(width);
    config->GetOrCreateVariable("FullScreenHeight", kGraphicsGroup)->SetInt(height);
    config->GetOrCreateVariable("FullScreenRefreshRate", kGraphicsGroup)
        ->SetUInt(static_cast<std::uint32_t>(refreshRate));
  }
  if (!apply) return;
  if (m_fullScreen && m_device->GetBackBufferWidth() == width &&
      m_device->GetBackBufferHeight() == height && m_fullScreenRefresh == refreshRate) {
    return;
  }
  // Read before m_fullScreen is set: a change from one full-screen mode to another must not save
  // the placement again over the windowed one.
  m_enteringFullScreen = !m_fullScreen;
  m_fullScreen = true;
  if (Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance()) window->SetWindowed(false);
  m_leavingFullScreen = false;
  RequestReset();
}

// Moving the window to another display asks for a reset, which also lists the display modes anew.
void D3DGraphicsSystem_c::CheckMonitor() {
  const Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance();
  if (!window) return;
  const int display = window->GetPlatformWindow()->GetDisplayIndex();
  if (display == m_display) return;
  m_display = display;
  RequestReset();
}

void D3DGraphicsSystem_c::GetFullScreenMode(int& width, int& height, int& refreshRate) const {
  width = graphicsSetting("FullScreenWidth");
  height = graphicsSetting("FullScreenHeight");
  refreshRate = graphicsSetting("FullScreenRefreshRate");
}

// Returns true when drawing may go on. False leaves the reset pending, so a later call tries
// again; the order is loss notice, device reset, then reset notice.
bool D3DGraphicsSystem_c::HandleDeviceReset() {
  if (!IsResetPending()) return true;
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) resources->PurgeUnreferenced();
  Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance();
  if (window) window->Update(0.0f);
  // Cleared after the notice, so handlers hear of the loss once even if the window stays minimised
  // over many calls.
  if (m_releasePending) {
    NotifyResetHandlers(true);
    m_releasePending = false;
  }
  if (window && window->IsMinimised()) return false;
  // This device API has no cooperative level to wait for: every pending
  // reset is tried at once.
  m_forceReset = false;
  if (!ResetForPresentation()) return false;
  NotifyResetHandlers(false);
  ClearResetPending();
  return true;
}

// Brings the window and the back buffer size into line with m_fullScreen, then resets the device.
// The presentation values have to be set first, since Reset is the step that applies them.
bool D3DGraphicsSystem_c::ResetForPresentation() {
  EnumerateDisplayModes();
  Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance();
  os::Window* platform = window ? window->GetPlatformWindow() : nullptr;
  if (m_fullScreen) {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    GetFullScreenMode(width, height, refreshRate);
    FindBestDisplayMode(width, height, refreshRate);
    if (m_enteringFullScreen && window) {
      // Noted while the window still counts as windowed.
      window->SetWindowed(true);
      window->SaveStyleAndPlacement();
      window->SetWindowed(false);
    }
    m_enteringFullScreen = false;
    if (platform) {
      const os::VideoMode_s mode = {width, height, refreshRate};
      platform->SetFullScreen(true, &mode);
      // The screen stays on while the game is full screen.
      platform->SetScreenSaverEnabled(false);
      platform->SetCursorConfined(true);
    }
    m_device->SetWindowed(false);
    m_device->SetBackBufferSize(width, height);
    m_fullScreenRefresh = refreshRate;
  } else {
    if (platform) {
      if (m_leavingFullScreen) {
        platform->SetFullScreen(false, nullptr);
        if (window) window->RestoreStyleAndPlacement();
      }
      platform->SetScreenSaverEnabled(true);
      platform->SetCursorConfined(false);
    }
    m_leavingFullScreen = false;
    m_device->SetWindowed(true);
    if (window) {
      const WindowRect_s client = window->GetClientRect();
      // An empty client area has no usable size, so the back buffer keeps its last one.
      if (client.right > 0 && client.bottom > 0) {
        m_device->SetBackBufferSize(client.right, client.bottom);
      }
    }
  }
  if (m_device->Reset()) return true;
  // When full screen fails, the flags switch to windowed and false keeps the reset pending, so the
  // next HandleDeviceReset tries a window instead.
  if (m_fullScreen) {
    ToggleFullScreen();
    return false;
  }
  // A windowed device that cannot be reset cannot draw again. The engine's
  // quit path lets pending saves finish before the program ends.
  m_deviceFailed = true;
  if (window) window->ShowErrorCode(Win7WindowSystem_c::kErrorFindDevice, m_device->GetResetResult());
  if (Engine_c* engine = Engine_c::GetInstance()) engine->SetQuit(true);
  return false;
}

}  // namespace qvl
