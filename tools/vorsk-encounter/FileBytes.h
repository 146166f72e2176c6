// FileBytes: little-endian pieces of hand-laid encounter files of the older
// versions, which no writer of ours makes any more. The fixture maker lays
// its old-version files with it, and the reader's tests their variations.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  FileBytes& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  FileBytes& f32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return u32(v);
  }
  FileBytes& u8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // A text with its one-byte length in front.
  FileBytes& str(const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};
