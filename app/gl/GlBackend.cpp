// The entry of the GL back end's library.
#include "app/gl/GlBackend.h"

#include "platform/gfx/gl/GlDevice.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"

namespace {

os::Window* createWindow(std::string& error) {
  return os::SdlWindow::Create(error);
}

gfx::Device* createDevice(os::Window* window, int swapInterval, std::string& error) {
  // The cast gives null for a null window as well as for one of another kind.
  auto* sdl = dynamic_cast<os::SdlWindow*>(window);
  if (!sdl) {
    error = "the main window is not an SDL window";
    return nullptr;
  }
  return gfx::GlDevice::Create(sdl, swapInterval, error);
}

input::Source* createInput(os::Window* window) {
  auto* sdl = dynamic_cast<os::SdlWindow*>(window);
  // Input needs the underlying SDL window, so a window without one is turned away too.
  if (!sdl || !sdl->GetSdlWindow()) return nullptr;
  return new input::SdlInput(sdl->GetSdlWindow());
}

// Filled by position, so the order must follow GlBackend_s. Static storage keeps the returned
// pointer valid while the library stays loaded.
const GlBackend_s kBackend = {createWindow, createDevice, createInput};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GlBackend_s* vorskGlBackend() {
  return &kBackend;
}
