#include "game/campaign/SavePaths.h"

#include <cctype>
#include <string>

qvl::SaveGameDesc_c savePathToDescriptor(const char* path) {
  static const char kHex[] = "0123456789abcdef";
  std::string name;
  for (const char* p = path ? path : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) || c == '.' || c == '-') {
      // Paths are case-insensitive in the game's view.
      name += static_cast<char>(std::tolower(c));
    } else {
      name += '_';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  qvl::SaveGameDesc_c descriptor;
  descriptor.m_texts[1] = qvl::String_c("enc");
  descriptor.m_texts[0] = qvl::String_c(name.c_str());
  return descriptor;
}
