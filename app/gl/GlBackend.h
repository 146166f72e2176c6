// The GL back end: the SDL window, the OpenGL device on it and SDL's input,
// built as the library "libvorsk-gl.so" beside the program. The program
// loads it only when a run chooses GfxDevice=gl, so a headless run maps none
// of SDL, OpenGL or X. The library exports one C function, named by
// kGlBackendEntry, that gives this table.
#pragma once

#include <string>

#include "platform/gfx/Device.h"
#include "platform/input/Source.h"
#include "platform/os/Window.h"

struct GlBackend_s {
  // A main window not opened yet; null, the reason in error, when SDL's
  // video cannot start.
  os::Window* (*createWindow)(std::string& error);
  // The OpenGL device over a window createWindow made; null, the reason in
  // error, when it cannot start.
  gfx::Device* (*createDevice)(os::Window* window, int swapInterval, std::string& error);
  // SDL's input over a window createWindow made and opened; null for any
  // other window.
  input::Source* (*createInput)(os::Window* window);
};

// The file name of the library and the name of its entry, a function
// `const GlBackend_s* ()`.
inline constexpr const char* kGlBackendLibrary = "libvorsk-gl.so";
inline constexpr const char* kGlBackendEntry = "vorskGlBackend";
