// Builds ustar archives for tests.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace qvl::test {

// One member: a 512-byte header, the data and the fill to the next block.
inline std::string tarMember(const std::string& name, const std::string& data) {
  char header[512] = {};
  std::memcpy(header, name.data(), name.size() < 100 ? name.size() : 100);
  std::snprintf(header + 100, 8, "%07o", 0644);
  std::snprintf(header + 124, 12, "%011lo", static_cast<unsigned long>(data.size()));
  std::snprintf(header + 136, 12, "%011o", 0);
  header[156] = '0';
  std::memcpy(header + 257, "ustar", 6);
  std::memset(header + 148, ' ', 8);
  unsigned sum = 0;
  for (int i = 0; i < 512; ++i) sum += static_cast<unsigned char>(header[i]);
  std::snprintf(header + 148, 8, "%06o", sum);
  std::string member(header, 512);
  member += data;
  member.append((512 - data.size() % 512) % 512, '\0');
  return member;
}

inline std::string tarEnd() {
  return std::string(1024, '\0');
}

}  // namespace qvl::test
