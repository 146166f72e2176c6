// qvl::GraphicsSystem_c: the graphics system the game draws through. It owns
// the device, the back-buffer size, the display modes and the reset state,
// the command recorders and which one is current, and the one debug menu.
//
// Its render-interface base is the immediate implementation: recorded lists
// are replayed onto it once per frame, and the device's graphics system
// overrides its operations to drive the device. Its resource-interface base
// is the factory of GPU resources.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/ResourceInterface.h"
#include "platform/gfx/Device.h"

namespace qvl {

class DebugRenderer_c;
class LightingManager_c;
class RenderScene_c;
class RgbaImage_c;

class DebugMenu_c;
class ConfigVar_c;

struct DisplayMode_s {
  int width;
  int height;
  int refreshRate;
};

class GraphicsSystem_c : public TEngineSystem_c<GraphicsSystem_c>,
                         public RenderInterface_c,
                         public ResourceInterface_c {
 public:
  ~GraphicsSystem_c() override;
  // Drops the shadow materials and the kept materials, then shuts down and
  // deletes the debug menu, the render scene, the lighting manager and the
  // debug line renderer in this order, deletes the recorders and releases
  // the factory's resources. Running it again does nothing more.
  void Shutdown() override;
  // Releasing the graphics system's factory shuts the whole system down,
  // so that the objects made after the device let go of their resources
  // before the factory's own are released.
  void ReleaseResources() override;

  // The current recorder; before the recorders exist, the immediate
  // implementation; null without a graphics system.
  static RenderInterface_c* GetRenderInterface();
  // The resource factory; null without a graphics system.
  static ResourceInterface_c* GetResourceInterface();

  // The "Graphics" settings, made with their defaults when the system is
  // constructed, in this order.
  enum Setting_e {
    kVSyncInterval,          // 2; 0 presents at once, any other value waits for the blank
    kDisplayWidth,           // 0; the primary screen's width
    kDisplayHeight,          // 1; the primary screen's height
    kDisplayBufferCount,     // 2
    kCreateDepthStencil,     // false
    kFullScreen,             // false; start in full-screen presentation
    kFullScreenWidth,        // 1920
    kFullScreenHeight,       // 1080
    kFullScreenRefreshRate,  // 60; 0 or less accepts any
    kSettingCount
  };
  // Null without a configuration system.
  ConfigVar_c* GetSetting(Setting_e setting) const { return m_settings[setting]; }
  // The setting as an int (a float value truncated), 0 when it does not exist.
  int GetSettingInt(Setting_e setting) const;

  std::int32_t GetScreenWidth() const { return m_device->GetBackBufferWidth(); }
  std::int32_t GetScreenHeight() const { return m_device->GetBackBufferHeight(); }
  float GetScreenWidthF() const { return static_cast<float>(GetScreenWidth()); }
  float GetScreenHeightF() const { return static_cast<float>(GetScreenHeight()); }
  void SetScreenSize(int width, int height) { m_device->SetBackBufferSize(width, height); }

  // The display modes as the device's last enumeration sorted them, and the
  // index of the desktop mode among them (0 when it is not there).
  int GetDisplayModeCount() const { return m_displayModes.Count(); }
  // {0, 0, 0} for an index outside the list.
  DisplayMode_s GetDisplayMode(int index) const;
  int GetDefaultDisplayModeIndex() const { return m_currentDisplayMode; }

  bool IsResetPending() const { return m_resetPending; }
  // Asks for a device reset unless one is pending already.
  virtual void RequestReset();
  // Called once per frame before drawing: runs a pending reset; false when
  // the frame must not be drawn.
  virtual bool HandleDeviceReset() = 0;
  // Flips between windowed and full-screen presentation and asks for a
  // reset.
  virtual void ToggleFullScreen() = 0;
  virtual bool IsFullScreen() const = 0;
  // Stores the full-screen mode; with apply, switches to it.
  virtual void SetFullScreenMode(int width, int height, int refreshRate, bool apply) = 0;
  virtual void GetFullScreenMode(int& width, int& height, int& refreshRate) const = 0;
  // Called when the window may have moved to another display.
  virtual void CheckMonitor() {}

  DebugMenu_c* GetDebugMenu() const { return m_debugMenu; }
  // What the set-up after the device made; null before and without a
  // graphics system.
  static LightingManager_c* GetLightingManager();
  static DebugRenderer_c* GetDebugRenderer();
  static RenderScene_c* GetRenderScene();
  // The colour packed in the vertex-colour order (0xAARRGGBB on this
  // device); each channel is clamped to [0, 1] and rounded.
  std::uint32_t PackColour(float r, float g, float b, float a) const;

  ::gfx::Device* GetDevice() const { return m_device; }

  // Reads the renderer's own material file under the group "Graphics" and
  // keeps its materials by the hash of their full names; the factory's
  // three shadow materials are then the file's "Graphics/shadowMaterial",
  // "Graphics/shadowCopyMaterial" and "Graphics/skinnedshadowMaterial"
  // (null when absent). False, keeping nothing of the file, when it cannot
  // be read or has an error.
  bool LoadGraphicsMaterials(const char* path);
  // Reads a 24- or 32-bit TGA file, opened through the mount manager, into
  // the image (the visual effects' images); false when the file does not
  // open or is no such image.
  bool LoadImageFile(const char* path, RgbaImage_c& image) const;

  // Makes n recorders when none exist yet; each starts with the immediate
  // implementation's target and depth-stencil bindings. The first becomes
  // current.
  void CreateCommandLists(int count);
  // Makes the next recorder current and stamps it with the presented-frame
  // count.
  void AdvanceCommandList();
  // Replays the current recorder's list onto the immediate implementation
  // and resets the list.
  void ExecuteCommandList();
  // Writes the current recorder's list to the debug log, one call per line.
  virtual void DumpCommands();

  int GetCurrentRecorder() const { return m_currentRecorder; }
  int GetRecorderCount() const { return m_recorders.Count(); }
  // The statistics of the last replayed frame and the presented frames.
  const ReplayStats_s& GetReplayStats() const { return m_replayStats; }

 protected:
  // Takes the device.
  explicit GraphicsSystem_c(::gfx::Device* device);

  // A new recorder of this system's flavour.
  virtual RenderInterface_c* CreateRenderInterface();
  // Sets the device's defaults at the start of a frame.
  virtual void ResetDeviceState() = 0;
  void ClearResetPending() { m_resetPending = false; }
  // Once the device exists: the factory's default resources, the first
  // back-buffer target and the depth-stencil surface as the immediate
  // bindings, then the lighting manager, the debug line renderer, the
  // render scene, the materials of "Graphics.qvlmtl" and the debug menu.
  void SetUpAfterDevice();

  bool m_shutDown = false;
  ::gfx::Device* m_device;
  ReplayStats_s m_replayStats;
  Vector_c<DisplayMode_s> m_displayModes;
  int m_currentDisplayMode = 0;

 private:
  DebugMenu_c* m_debugMenu = nullptr;
  LightingManager_c* m_lightingManager = nullptr;
  DebugRenderer_c* m_debugRenderer = nullptr;
  RenderScene_c* m_renderScene = nullptr;
  MaterialSet_t m_materials;
  Vector_c<RenderInterface_c*> m_recorders;
  int m_currentRecorder = 0;
  RenderInterface_c* m_currentInterface = nullptr;
  bool m_resetPending = false;
  ConfigVar_c* m_settings[kSettingCount] = {};
};

}  // namespace qvl
