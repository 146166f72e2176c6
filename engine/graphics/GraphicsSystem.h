// qvl::GraphicsSystem_c: the graphics system the game draws through. It owns
// the device, the back-buffer size, the display modes and the reset state,
// and the one debug menu.
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"
#include "platform/gfx/Device.h"

namespace qvl {

class DebugMenu_c;

struct DisplayMode_s {
  int width;
  int height;
  int refreshRate;
};

class GraphicsSystem_c : public TEngineSystem_c<GraphicsSystem_c> {
 public:
  ~GraphicsSystem_c() override;
  // Releases and deletes the debug menu.
  void Shutdown() override;

  std::int32_t GetScreenWidth() const { return m_device->GetBackBufferWidth(); }
  std::int32_t GetScreenHeight() const { return m_device->GetBackBufferHeight(); }
  void SetScreenSize(int width, int height) { m_device->SetBackBufferSize(width, height); }

  int GetDisplayModeCount() const;
  DisplayMode_s GetDisplayMode(int index) const;
  int GetDefaultDisplayModeIndex() const { return m_device->GetDefaultDisplayModeIndex(); }
  void SetDisplayMode(int width, int height, int refreshRate, bool windowed);

  bool IsResetPending() const { return m_resetPending; }
  // Asks for a device reset unless one is pending already.
  void RequestReset();
  // Resets the device; the pending flag is cleared when that succeeds.
  bool Reset();
  // Flips between windowed and full-screen mode and asks for a reset.
  void ToggleDisplayMode();
  // True in full-screen mode.
  bool GetDisplayModeFlag() const { return !m_device->IsWindowed(); }

  DebugMenu_c* GetDebugMenu() const { return m_debugMenu; }
  // The colour in the device's order (0xAARRGGBB on this device); each
  // channel is clamped to [0, 1].
  std::uint32_t PackColour(float r, float g, float b, float a) const;

  ::gfx::Device* GetDevice() const { return m_device; }

 protected:
  // Takes the device; creates and initialises the debug menu.
  explicit GraphicsSystem_c(::gfx::Device* device);

 private:
  ::gfx::Device* m_device;
  DebugMenu_c* m_debugMenu = nullptr;
  int m_refreshRate = 60;
  bool m_resetPending = false;
};

}  // namespace qvl
