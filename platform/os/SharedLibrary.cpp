/*
 * Wraps dlopen and dlsym; error is written only on failure, so a successful load leaves the
 * caller's string as it was.
 */
#include "platform/os/SharedLibrary.h"

#include <dlfcn.h>

namespace os {

void* openSharedLibrary(const std::string& path, std::string& error) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    error = reason ? reason : "the library cannot be loaded";
  }
  return library;
}

void* findSharedSymbol(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

}  // namespace os
