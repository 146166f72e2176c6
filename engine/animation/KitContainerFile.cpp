/*
 * Loads animkit containers from memory or through the mount manager. The file variant reads the
 * bytes into a heap buffer and hands them to the in-memory variant, so both share one parser and
 * one way of logging a refusal.
 */
#include "engine/animation/KitContainerFile.h"

#include <cstdarg>
#include <string>

#include "engine/core/string/StringFunctions.h"
#include "engine/files/MountManager.h"

namespace qvl {

namespace {

void logLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  debugPrintV(format, args);
  va_end(args);
}

}  // namespace

void logKitLoadFailure(const char* name, const char* reason) {
  logLine("%s: %s\n", name ? name : "(unnamed)", reason);
}

bool readKitContainer(const char* name, const void* data, std::size_t size,
                      ::animkit::Container& out) {
  std::string error;
  if (::animkit::readContainer(static_cast<const std::uint8_t*>(data), size, out, error)) return true;
  logKitLoadFailure(name, error.c_str());
  return false;
}

bool readKitContainerFile(const char* name, ::animkit::Container& out) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  // The name must not be null here, unlike in logKitLoadFailure, because a std::string is built
  // from it.
  const std::string path = std::string(name) + ".hkx";
  if (!mounts) {
    logKitLoadFailure(path.c_str(), "no file system");
    return false;
  }
  char* buffer = nullptr;
  const std::int64_t size = mounts->ReadFile(path.c_str(), &buffer, true);
  bool loaded = false;
  // The size is signed: negative and zero results must be caught before the cast to size_t.
  if (size <= 0) {
    logKitLoadFailure(path.c_str(), "missing or empty file");
  } else {
    loaded = readKitContainer(path.c_str(), buffer, static_cast<std::size_t>(size), out);
  }
  // Runs on both branches; deleting the initial null does nothing.
  delete[] buffer;
  return loaded;
}

}  // namespace qvl
