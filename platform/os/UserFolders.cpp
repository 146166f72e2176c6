#include "platform/os/UserFolders.h"

#include <cstdlib>

namespace os {

std::string userFolder(UserFolder_e kind) {
  const char* variable = "XDG_DATA_HOME";
  const char* fallback = "/.local/share";
  if (kind == UserFolder_e::Cache) {
    variable = "XDG_CACHE_HOME";
    fallback = "/.cache";
  } else if (kind == UserFolder_e::Config) {
    variable = "XDG_CONFIG_HOME";
    fallback = "/.config";
  }
  // A relative base is to be ignored, as the rules say.
  if (const char* base = std::getenv(variable); base && *base == '/')
    return std::string(base) + "/vorsk";
  if (const char* home = std::getenv("HOME"); home && *home) return home + std::string(fallback) + "/vorsk";
  return {};
}

}  // namespace os
