#include "platform/uikit/MoviePath.h"

namespace uikit {

std::string removeDotDotSegments(const std::string& path) {
  std::string out = path;
  std::size_t i = out.find("/..", 2);
  while (i != std::string::npos) {
    // The search goes on one character after the occurrence's position.
    const std::size_t next = i + 1;
    if (i > 2 && out.compare(i - 3, 3, "/..") != 0) {
      // The last '/' before the occurrence starts the removed part.
      const std::size_t slash = out.rfind('/', i - 1);
      const std::size_t from = slash == std::string::npos ? 0 : slash;
      out.erase(from, i + 3 - from);
    }
    i = next < out.size() ? out.find("/..", next) : std::string::npos;
  }
  return out;
}

std::string moviePathKey(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '\\') c = '/';
  }
  key = removeDotDotSegments(key);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace uikit
