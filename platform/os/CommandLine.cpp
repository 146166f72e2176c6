/*
 * Rebuilds the argument list from /proc/self/cmdline, in which a zero byte ends each argument.
 */
#include "platform/os/CommandLine.h"

#include <fstream>
#include <iterator>

namespace os {

std::vector<std::string> processCommandLine() {
  std::vector<std::string> arguments;
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return arguments;
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    // Text after the last zero byte still counts as an argument. Empty arguments are kept:
    // "a\0\0b\0" gives "a", "" and "b".
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace os
