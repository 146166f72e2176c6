// vorsk-hash name TEXT: prints the name hash of the text.
// vorsk-hash preimage HASH [--prefix P] [--max-length N]: prints the first
// name (the prefix, then the shortest string of [A-Za-z0-9_] in ASCII order)
// whose hash is HASH; the output is the same on every run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/string/NameHash.h"
#include "tools/vorsk-hash/NamePreimage.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-hash name TEXT\n"
               "       vorsk-hash preimage HASH [--prefix P] [--max-length N]\n");
  return 2;
}

bool parseNumber(const char* text, unsigned long long limit, unsigned long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 0);
  return *text && end && *end == 0 && errno == 0 && value <= limit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "name") == 0) {
    std::printf("0x%08X\n", qvl::hashString(argv[2]));
    return 0;
  }
  if (argc < 3 || std::strcmp(argv[1], "preimage") != 0) return usage();
  unsigned long long hash = 0;
  if (!parseNumber(argv[2], 0xFFFFFFFFull, hash)) {
    std::fprintf(stderr, "vorsk-hash: %s is no 32-bit number\n", argv[2]);
    return 2;
  }
  std::string prefix;
  unsigned long long maxLength = 7;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc) {
      prefix = argv[++i];
    } else if (std::strcmp(argv[i], "--max-length") == 0 && i + 1 < argc &&
               parseNumber(argv[i + 1], 8, maxLength)) {
      ++i;
    } else {
      return usage();
    }
  }
  const auto name = findNamePreimage(static_cast<std::uint32_t>(hash), prefix,
                                     static_cast<unsigned>(maxLength));
  if (!name) {
    std::fprintf(stderr, "vorsk-hash: no name of at most %llu letters after \"%s\" has 0x%08llX\n",
                 maxLength, prefix.c_str(), hash);
    return 1;
  }
  std::printf("%s\n", name->c_str());
  return 0;
}
