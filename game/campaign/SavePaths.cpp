/*
 * Turns a save path into the two texts of a store descriptor. The path's separators are unified
 * first, then takeUntil cuts it from left to right, and each text is escaped before it enters the
 * descriptor.
 */
#include "game/campaign/SavePaths.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// The text up to the delimiter; `rest` moves past it, or to the end (and
// stays there) when the delimiter is missing.
std::string_view takeUntil(std::string_view& rest, char delimiter) {
  const std::size_t at = rest.find(delimiter);
  if (at == std::string_view::npos) {
    const std::string_view part = rest;
    rest = std::string_view();
    return part;
  }
  const std::string_view part = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  return part;
}

}  // namespace

bool isSaveGamePath(const char* path) {
  return path && std::strstr(path, "savegame/") != nullptr;
}

std::string escapeSaveName(const char* text) {
  static const char kHex[] = "0123456789abcdef";
  std::string name;
  for (const char* p = text ? text : ""; *p; ++p) {
    // Unsigned, because isalnum and tolower are undefined for negative values and the shift below
    // must give an index from 0 to 15.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) || c == '.' || c == '-') {
      name += static_cast<char>(std::tolower(c));
    } else {
      // '_' is escaped too: "a " becomes "a_20" while "a_20" becomes "a_5f20", so the two cannot
      // collide.
      name += '_';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  return name;
}

qvl::SaveGameDesc_c makeSaveDescriptorFromPath(const char* path) {
  // '\\' separates folders as '/' does.
  std::string normalised = path ? path : "";
  for (char& c : normalised) {
    if (c == '\\') c = '/';
  }
  std::string_view rest = normalised;
  // Drops only the first folder. "savegame\Ab_Joe.sav" leaves "Ab_Joe.sav", then base "Ab",
  // profile "Joe" and extension "sav", giving the texts "ab.sav" and "joe".
  takeUntil(rest, '/');
  const std::string base(takeUntil(rest, '_'));
  const std::string profile(takeUntil(rest, '.'));
  const std::string extension(rest);
  qvl::SaveGameDesc_c descriptor;
  descriptor.m_texts[0] = qvl::String_c(escapeSaveName((base + "." + extension).c_str()).c_str());
  descriptor.m_texts[1] = qvl::String_c(escapeSaveName(profile.c_str()).c_str());
  return descriptor;
}
