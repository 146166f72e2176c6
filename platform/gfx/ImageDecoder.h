// Decoding of the image files the engine does not read itself (PNG, through
// libpng) into 32-bit pixels, four bytes each in the order blue, green, red,
// alpha, rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct DecodedImage_s {
  int width = 0;
  int height = 0;
  // The file stores an alpha channel.
  bool hasAlpha = false;
  std::vector<std::uint8_t> pixels;
};

// The largest width or height a decoded image may have.
constexpr int kMaxImageSize = 8192;

// False, with the reason in error, for a file that is not a PNG, is damaged
// or is larger than kMaxImageSize on a side.
bool DecodeImage(const void* data, std::size_t size, DecodedImage_s& image, std::string& error);

}  // namespace gfx
