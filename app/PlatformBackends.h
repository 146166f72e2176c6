// The platform back ends the program runs on, chosen here once for the whole
// program: start-up hands each engine system the back end made here. The
// command-line value "GfxDevice" chooses the window and the graphics device:
// none or "null", no window and the recording null device; "gl", an SDL
// window and the OpenGL device on it, from the GL back end's library loaded
// then (app/gl/GlBackend.h); "fail", a device that refuses to
// start, as a machine without a usable adapter would. Any other value, or a
// window or device that cannot be had, fails the start with the reason on
// standard error. The caller takes what each function returns.
#pragma once

#include <cstdint>

#include "engine/online/SteamNetworkManager.h"
#include "platform/animkit/Kit.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Output.h"
#include "platform/gfx/Device.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/Source.h"
#include "platform/online/Service.h"
#include "platform/os/Window.h"
#include "platform/uikit/Runtime.h"

// The platform window of the main window: null for a headless run. False
// when the chosen window cannot be had.
bool makeMainWindow(os::Window*& window);
// The device over the main window's platform window; null when it refuses to
// start.
gfx::Device* makeGraphicsDevice(os::Window* window);
// The input of the main window: SDL's over an SDL window, else the null
// input, or with -scriptedinput the scripted input that scripts feed.
input::Source* makeInputSource(os::Window* window);
// The scripted input made by makeInputSource; null without -scriptedinput.
input::ScriptedInput* scriptedInputSource();
// The output the setting AudioDevice=null|sdl names (sdl when the program
// has a window, else null), opened on the mixer; the null output when SDL
// opens no device.
audio::Output* makeAudioOutput(audio::Mixer& mixer, bool windowed);
uikit::Runtime* makeUiRuntime();
online::Service* makeOnlineService();
// P2PMode (2, no peer links, unless 3: peer links over our service, for
// tests and diagnostics), P2PPort (3658; 0 any free port) and P2PBind (all
// interfaces unless an IPv4 address is given).
void configurePeerLinks(qvl::NetworkManager_c& network);
animkit::Kit* makeAnimationKit();
