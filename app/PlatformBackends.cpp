#include "app/PlatformBackends.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/config/ConfigSystem.h"
#include "engine/system/Engine.h"
#include "platform/animkit/AnimKit.h"
#include "platform/audio/NullOutput.h"
#include "platform/gfx/NullDevice.h"
#include "platform/gfx/gl/GlDevice.h"
#include "platform/input/NullInput.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/online/LoopbackService.h"
#include "platform/online/OfflineService.h"
#include "platform/os/sdl/SdlWindow.h"
#include "platform/uikit/NullRuntime.h"

namespace {

enum class GraphicsChoice_e { Null, Gl, Fail, Unknown };

GraphicsChoice_e graphicsChoice(std::string& value) {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  if (!config) return GraphicsChoice_e::Null;
  qvl::ConfigVar_c* setting = config->FindVariable("GfxDevice", qvl::getCommandLineArgsNamespace());
  if (!setting) return GraphicsChoice_e::Null;
  if (setting->GetType() != qvl::CONFIGVAR_STRING) {
    value = "(not a name)";
    return GraphicsChoice_e::Unknown;
  }
  value = setting->GetString().Data();
  if (setting->GetString().CompareNoCase("null") == 0) return GraphicsChoice_e::Null;
  if (setting->GetString().CompareNoCase("gl") == 0) return GraphicsChoice_e::Gl;
  if (setting->GetString().CompareNoCase("fail") == 0) return GraphicsChoice_e::Fail;
  return GraphicsChoice_e::Unknown;
}

// The presents' wait from the "Graphics" setting "VSyncInterval", read as on
// or off (its default, 2, is on): one vertical blank, or none for 0.
int swapInterval() {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  qvl::ConfigVar_c* setting = config ? config->FindVariable("VSyncInterval", "Graphics") : nullptr;
  if (!setting) return 1;
  return setting->GetUInt() != 0 ? 1 : 0;
}

// A command-line setting as text (a number as its digits), or the fallback.
std::string commandLineText(const char* name, const char* fallback) {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  qvl::ConfigVar_c* setting =
      config ? config->FindVariable(name, qvl::getCommandLineArgsNamespace()) : nullptr;
  if (!setting) return fallback;
  switch (setting->GetType()) {
    case qvl::CONFIGVAR_STRING:
      return setting->GetString().Data();
    case qvl::CONFIGVAR_INT:
      return std::to_string(setting->GetInt());
    case qvl::CONFIGVAR_UINT:
      return std::to_string(setting->GetUInt());
    default:
      return fallback;
  }
}

}  // namespace

bool makeMainWindow(os::Window*& window) {
  window = nullptr;
  std::string value;
  switch (graphicsChoice(value)) {
    case GraphicsChoice_e::Unknown:
      std::fprintf(stderr, "vorsk: GfxDevice=%s is not a graphics device (null, gl)\n",
                   value.c_str());
      return false;
    case GraphicsChoice_e::Gl: {
      std::string error;
      window = os::SdlWindow::Create(error);
      if (!window) std::fprintf(stderr, "vorsk: no window can be opened: %s\n", error.c_str());
      return window != nullptr;
    }
    default:
      return true;
  }
}

gfx::Device* makeGraphicsDevice(os::Window* window) {
  std::string value;
  switch (graphicsChoice(value)) {
    case GraphicsChoice_e::Gl: {
      std::string error = "the main window is not an SDL window";
      gfx::Device* device = nullptr;
      if (auto* sdl = dynamic_cast<os::SdlWindow*>(window)) {
        device = gfx::GlDevice::Create(sdl, swapInterval(), error);
      }
      if (!device) std::fprintf(stderr, "vorsk: the OpenGL device cannot start: %s\n", error.c_str());
      return device;
    }
    case GraphicsChoice_e::Null:
      return gfx::NullDevice::Create(false);
    default:
      return nullptr;
  }
}

input::Source* makeInputSource(os::Window* window) {
  auto* sdl = dynamic_cast<os::SdlWindow*>(window);
  if (sdl && sdl->GetSdlWindow()) return new input::SdlInput(sdl->GetSdlWindow());
  return new input::NullInput();
}

audio::Output* makeAudioOutput(std::uint32_t sampleRate, std::uint32_t channels) {
  return audio::NullOutput::Create(sampleRate, channels);
}

uikit::Runtime* makeUiRuntime() {
  return new uikit::NullRuntime();
}

// OnlineService=offline (the default) or loopback, the client of our own
// service at OnlineHost:OnlinePort signed in with OnlineCredentials=FILE.
online::Service* makeOnlineService() {
  const std::string choice = commandLineText("OnlineService", "offline");
  if (choice == "loopback") {
    const std::string port = commandLineText("OnlinePort", "28660");
    char* end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    if (*end == '\0' && number > 0 && number <= 65535)
      return new online::LoopbackService(commandLineText("OnlineHost", "127.0.0.1"),
                                         static_cast<std::uint16_t>(number),
                                         commandLineText("OnlineCredentials", ""));
    std::fprintf(stderr, "vorsk: OnlinePort=%s is not a port; staying offline\n", port.c_str());
  } else if (choice != "offline") {
    std::fprintf(stderr, "vorsk: OnlineService=%s is not a service (offline, loopback)\n",
                 choice.c_str());
  }
  return new online::OfflineService();
}

animkit::Kit* makeAnimationKit() {
  return new animkit::AnimKit();
}
