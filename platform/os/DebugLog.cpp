/*
 * Writes debug text to standard error behind one switch taken from the environment.
 */
#include "platform/os/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace os {

bool debugLogEnabled() {
  // Read once, at the first call; later changes to the variable have no effect. An empty value
  // also enables the log.
  static const bool enabled = std::getenv("VORSK_LOG") != nullptr;
  return enabled;
}

void debugLog(const char* text) {
  if (!debugLogEnabled() || !text) return;
  std::fputs(text, stderr);
}

void debugLogLine(const char* format, ...) {
  if (!debugLogEnabled()) return;
  va_list ap;
  va_start(ap, format);
  std::vfprintf(stderr, format, ap);
  va_end(ap);
  std::fputc('\n', stderr);
}

}  // namespace os
