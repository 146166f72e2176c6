// Leaks inside the system libraries a window or an OpenGL context loads
// (Mesa and its LLVM, SDL, X11) are theirs, not ours: the leak checker of
// the sanitizer build passes over them. SDL unloads the OpenGL libraries
// when its video stops, which would leave their leaks without a name to
// match; they are loaded here once more, never to be unloaded. Included by
// one source file of each test program that opens windows.
#pragma once

#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libEGL\n"
         "leak:libGL\n"
         "leak:libglapi\n"
         "leak:libLLVM\n"
         "leak:libSDL2\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libdbus\n";
}

namespace {

const bool g_systemLibrariesKept = [] {
  for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX.so.0",
                              "libGLdispatch.so.0", "libglapi.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_LAZY | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace
