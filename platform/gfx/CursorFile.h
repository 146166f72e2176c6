// Reading of Windows cursor files (".cur"): a directory of images, each with
// its hotspot, stored as a PNG or as a device-independent bitmap of 1, 4, 8,
// 24 or 32 bits a pixel followed by its transparency mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct CursorImage_s {
  int width = 0;
  int height = 0;
  // The pixel the cursor points with, from the top left.
  int hotX = 0;
  int hotY = 0;
  // Four bytes a pixel in the order red, green, blue, alpha, rows from the top.
  std::vector<std::uint8_t> rgba;
};

// The largest width or height of a cursor image.
constexpr int kMaxCursorSize = 256;

// Reads the file's largest image (the first of those as large). False, with
// the reason in error, for a file that is not a cursor file, is truncated or
// damaged, or whose hotspot lies outside its image.
bool ReadCursorFile(const void* data, std::size_t size, CursorImage_s& cursor, std::string& error);

}  // namespace gfx
