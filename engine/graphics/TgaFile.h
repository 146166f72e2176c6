// The decoder of Truevision TGA files into 32-bit pixels (blue, green, red,
// alpha), top row first: true-colour and colour-mapped images of 24 and 32
// bits, plain or run-length encoded, with 4- or 8-bit colour indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

struct TgaImage_s {
  // The sides the header gives.
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The sides of the pixels, the header's less the origin.
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::vector<std::uint8_t> pixels;
};

// Reads and checks the header: the sizes of image, without pixels. False,
// with the reason in error, for a damaged or unsupported file, before
// anything is sized by it.
bool ReadTgaHeader(const std::uint8_t* data, std::int64_t size, TgaImage_s& image,
                   const char*& error);

// Decodes the pixels of a file that ReadTgaHeader accepts into rows of
// imageWidth * 4 bytes, pitch bytes apart, top row first. False, with the
// reason in error, for damaged pixel data; the rows may then be partly
// written. Nothing is read past the data and nothing written past the rows.
bool DecodeTgaPixels(const std::uint8_t* data, std::int64_t size, std::uint8_t* target,
                     std::size_t pitch, const char*& error);

// Both of the above into image.pixels. False, with the reason in error, for
// a damaged or unsupported file.
bool DecodeTga(const std::uint8_t* data, std::int64_t size, TgaImage_s& image,
               const char*& error);

}  // namespace qvl
