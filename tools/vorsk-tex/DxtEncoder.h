// A small block encoder of DXT1 to DXT5 data: for each 4 x 4 block the two
// colours farthest apart by brightness become the end points and every pixel
// takes the nearest of the four colours between them; DXT2 and DXT3 keep
// 4-bit alpha per pixel, DXT4 and DXT5 two alpha end points with 3-bit
// indices.
#pragma once

#include <cstdint>
#include <vector>

namespace vorsk_tex {

// pixels: width x height pixels of four bytes (blue, green, red, alpha).
// variant 1 to 5 names DXT1 to DXT5. Sides below 4 are padded by repeating
// their edge.
std::vector<std::uint8_t> EncodeDxt(const std::vector<std::uint8_t>& pixels, int width,
                                    int height, int variant);

}  // namespace vorsk_tex
