// Encoding of 32-bit pixels (four bytes each in the order blue, green, red,
// alpha, rows from the top, as the decoder gives them) into a PNG file
// through libpng, for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// The 8-bit RGBA PNG of the pixels; false, with the reason in error, when
// the size is not positive or libpng refuses.
bool EncodePng(int width, int height, const std::uint8_t* bgra, std::vector<std::uint8_t>& file,
               std::string& error);

}  // namespace gfx
