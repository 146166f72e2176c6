#include "app/PlatformBackends.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/audio/SdlAudioBackend.h"
#include "app/gl/GlBackend.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/system/Engine.h"
#include "platform/animkit/AnimKit.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullOutput.h"
#include "platform/gfx/NullDevice.h"
#include "platform/input/NullInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/online/LoopbackService.h"
#include "platform/online/OfflineService.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/SharedLibrary.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/NullRuntime.h"

namespace {

// The GL back end once loaded (null before, or when it cannot be).
const GlBackend_s* g_glBackend = nullptr;
// The scripted input, when the program runs on it.
input::ScriptedInput* g_scriptedInput = nullptr;

// Loads the GL back end's library from the program's folder; null, the
// reason in error, when it cannot be had.
const GlBackend_s* loadGlBackend(std::string& error) {
  if (g_glBackend) return g_glBackend;
  const std::filesystem::path folder = std::filesystem::path(os::executablePath()).parent_path();
  void* library = os::openSharedLibrary((folder / kGlBackendLibrary).string(), error);
  if (!library) return nullptr;
  using Entry = const GlBackend_s* (*)();
  auto entry = reinterpret_cast<Entry>(os::findSharedSymbol(library, kGlBackendEntry));
  g_glBackend = entry ? entry() : nullptr;
  if (!g_glBackend) error = std::string(kGlBackendLibrary) + " has no GL back end";
  return g_glBackend;
}

// A new SDL audio output from the SDL audio back end's library beside the
// program; null, the reason in error, when the library cannot be had.
audio::Output* makeSdlAudioOutput(std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(os::executablePath()).parent_path();
  void* library = os::openSharedLibrary((folder / kSdlAudioLibrary).string(), error);
  if (!library) return nullptr;
  auto entry = reinterpret_cast<SdlAudioEntry_t>(os::findSharedSymbol(library, kSdlAudioEntry));
  if (!entry) error = std::string(kSdlAudioLibrary) + " has no SDL audio output";
  return entry ? entry() : nullptr;
}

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
      if (const GlBackend_s* backend = loadGlBackend(error)) window = backend->createWindow(error);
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
      std::string error;
      gfx::Device* device = nullptr;
      if (const GlBackend_s* backend = loadGlBackend(error))
        device = backend->createDevice(window, swapInterval(), error);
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
  // Only the GL back end makes windows, so a headless run never loads it here.
  if (window && g_glBackend) {
    if (input::Source* sdl = g_glBackend->createInput(window)) return sdl;
  }
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  if (config && config->FindVariable("-scriptedinput", qvl::getCommandLineArgsNamespace())) {
    g_scriptedInput = new input::ScriptedInput();
    return g_scriptedInput;
  }
  return new input::NullInput();
}

input::ScriptedInput* scriptedInputSource() {
  return g_scriptedInput;
}

audio::Output* makeAudioOutput(audio::Mixer& mixer, bool windowed) {
  const std::string choice = commandLineText("AudioDevice", windowed ? "sdl" : "null");
  if (choice == "sdl") {
    std::string error;
    if (audio::Output* sdl = makeSdlAudioOutput(error)) {
      if (sdl->Open(mixer)) return sdl;
      delete sdl;
      error = "no SDL audio device opens";
    }
    std::fprintf(stderr, "vorsk: %s; the game plays silently\n", error.c_str());
  } else if (choice != "null") {
    std::fprintf(stderr, "vorsk: AudioDevice=%s is not an audio device (null, sdl)\n",
                 choice.c_str());
  }
  auto* null = new audio::NullOutput();
  null->Open(mixer);
  return null;
}

// Our kit plays movies only where a window shows them; without one the
// null kit loads none, so the headless program runs as before.
uikit::Runtime* makeUiRuntime() {
  std::string value;
  if (graphicsChoice(value) == GraphicsChoice_e::Gl) return new uikit::Kit();
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  if (config && config->FindVariable("-scriptedinput", qvl::getCommandLineArgsNamespace()))
    return new uikit::Kit();
  return new uikit::NullRuntime();
}

// OnlineService=offline (the default) or loopback, the client of our own
// service at OnlineHost:OnlinePort signed in with OnlineCredentials=FILE.
void configurePeerLinks(qvl::NetworkManager_c& network) {
  const std::string mode = commandLineText("P2PMode", "2");
  network.SetP2PMode(mode == "3" ? qvl::NetworkManager_c::kPeerLinksOverService : 2);
  qvl::P2PEndpoint_s endpoint;
  const long port = std::strtol(commandLineText("P2PPort", "3658").c_str(), nullptr, 10);
  endpoint.port = static_cast<std::uint16_t>(port >= 0 && port <= 65535 ? port : 3658);
  endpoint.bind = commandLineText("P2PBind", "");
  network.SetP2PEndpoint(endpoint);
}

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
