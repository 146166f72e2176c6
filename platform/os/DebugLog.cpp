#include "platform/os/DebugLog.h"

#include <cstdio>
#include <cstdlib>

namespace os {

bool debugLogEnabled() {
  static const bool enabled = std::getenv("VORSK_LOG") != nullptr;
  return enabled;
}

void debugLog(const char* text) {
  if (!debugLogEnabled() || !text) return;
  std::fputs(text, stderr);
}

}  // namespace os
