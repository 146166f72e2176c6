// The renderer the viewer draws with: the configuration, resources and
// components, the animation kit with its animation system, a data folder
// mounted at "/", an SDL window with the OpenGL device on it, the graphics
// system and the 2D and font systems. Each frame
// runs as the game's does: the reset check, a cleared scene on the current
// recorder, the scene's drawing, the 2D quads, the debug lines, then the
// replay onto the device, which presents it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Device;
}
namespace os {
class SdlWindow;
}

namespace qvl {
class ComponentSystem_c;
class ConfigSystem_c;
class D3DGraphicsSystem_c;
class FontSystem_c;
class Graphics2DSystem_c;
class Havok_c;
class HavokAnimSystem_c;
class ResourceSystem_c;
class Win7FileSystem_c;
}  // namespace qvl

namespace vorsk_view {

class ViewScene_c;

class Viewer_c {
 public:
  Viewer_c();
  ~Viewer_c();
  Viewer_c(const Viewer_c&) = delete;
  Viewer_c& operator=(const Viewer_c&) = delete;

  // Starts everything over the data folder with a client of the size: a
  // window on the desktop when shown, else a hidden one whose frames are
  // read back. A hidden viewer pins Mesa's software renderer to one code
  // path, so that its images are the same from run to run and between
  // machines. False, with the reason in error, when a part cannot start.
  bool Open(const char* dataFolder, int width, int height, bool shown, std::string& error);
  // The same over the recording null device, with no window: frames are
  // recorded and replayed, nothing is drawn (the benchmarks of recording).
  bool OpenRecording(const char* dataFolder, int width, int height, std::string& error);
  // Handles the window's waiting events: a resize asks the device for a
  // reset at the new size, and typed text goes to the input system, when
  // there is one. False once the window was asked to close.
  bool PumpEvents();
  // One frame of the scene at the time in seconds.
  void RenderFrame(ViewScene_c& scene, float time);
  // The back buffer as it was last drawn: four bytes a pixel in the order
  // blue, green, red, alpha, row 0 at the top. False when it cannot be read.
  bool ReadBack(int& width, int& height, std::vector<std::uint8_t>& bgra);
  os::SdlWindow* GetWindow() const { return m_window.get(); }

 private:
  qvl::ConfigSystem_c* m_config = nullptr;
  qvl::ResourceSystem_c* m_resources = nullptr;
  qvl::ComponentSystem_c* m_components = nullptr;
  // The systems below the device, and the mounted data folder.
  bool OpenSystems(const char* dataFolder, std::string& error);
  // The graphics system on the device, and the 2D and font systems.
  bool OpenGraphics(::gfx::Device* device, std::string& error);

  qvl::Havok_c* m_kit = nullptr;
  qvl::HavokAnimSystem_c* m_animation = nullptr;
  std::unique_ptr<qvl::Win7FileSystem_c> m_data;
  std::unique_ptr<os::SdlWindow> m_window;
  std::unique_ptr<qvl::D3DGraphicsSystem_c> m_graphics;
  std::unique_ptr<qvl::Graphics2DSystem_c> m_g2d;
  std::unique_ptr<qvl::FontSystem_c> m_fonts;
};

}  // namespace vorsk_view
