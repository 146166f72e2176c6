// The reader of DirectDraw Surface files: the header's kind, format, size and
// levels, and the pixel data of every level (and face) in file order.
// 24-bit data comes back as X8R8G8B8 with alpha 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

class BinaryReader_c;

struct DdsImage_s {
  std::int32_t kind = 0;  // a Texture_c::Kind_e
  std::int32_t format = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t levelCount = 0;
  // The levels of face 0, then those of each further face.
  std::vector<std::uint8_t> data;
};

// The largest side a file may give.
constexpr std::int32_t kMaxDdsSide = 8192;

// Reads and checks the header from the reader's position, leaving the
// reader at the pixel data: the kind, the format as the file holds it (24-bit
// data stays kFormatR8G8B8), the size and the levels, with no data. dataBytes
// is the size of the pixel data of every level and face, which the stream is
// known to hold. False, with the reason in error, for a damaged or
// unsupported file.
bool ReadDdsHeader(BinaryReader_c& reader, DdsImage_s& image, std::int64_t& dataBytes,
                   const char*& error);

// Copies 24-bit pixels into 32-bit ones with alpha 255.
void WidenRgbPixels(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* xrgb);

// Reads a file from the reader's position to its end; false, with the
// reason in error, for a damaged or unsupported file. Nothing is allocated
// beyond what the stream still holds.
bool ReadDds(BinaryReader_c& reader, DdsImage_s& image, const char*& error);

}  // namespace qvl
