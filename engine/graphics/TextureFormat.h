// TextureFormat: the engine's pixel formats with their bits per pixel, the
// smallest level side each allows and the device format each is made in.
// Formats 2 to 6 store 4 x 4 pixel blocks.
#pragma once

#include <cstdint>

#include "platform/gfx/DeviceTypes.h"

namespace qvl {

enum TextureFormat : std::int32_t {
  kFormatNone = 0,
  kFormatDXT1 = 2,
  kFormatDXT2 = 3,
  kFormatDXT3 = 4,
  kFormatDXT4 = 5,
  kFormatDXT5 = 6,
  kFormatA8 = 7,
  kFormatL8 = 8,
  kFormatP8 = 9,
  kFormatL16 = 10,
  kFormatV8U8 = 11,
  kFormatA8L8 = 12,
  kFormatR5G6B5 = 13,
  kFormatX1R5G5B5 = 14,
  kFormatA1R5G5B5 = 15,
  kFormatA4R4G4B4 = 16,
  kFormatX4R4G4B4 = 17,
  kFormatR8G8B8 = 18,
  kFormatA8R8G8B8 = 19,
  kFormatA8B8G8R8 = 20,
  kFormatX8R8G8B8 = 21,
  kFormatX8B8G8R8 = 22,
  kFormatR16F = 23,
  kFormatG16R16F = 24,
  kFormatA16B16G16R16F = 25,
  kFormatR32F = 26,
  kFormatG32R32F = 27,
  kFormatA32B32G32R32F = 28,
  kFormatD16 = 29,
  kFormatD24S8 = 30,
  // Compressed formats of other platforms, 2 and 4 bits per pixel.
  kFormatOther2BitA = 31,
  kFormatOther4BitA = 32,
  kFormatOther2BitB = 33,
  kFormatOther4BitB = 34,
  kFormatOther2BitC = 35,
  kFormatOther4BitC = 36,
  kFormatCount
};

// Bits per pixel; 0 for none and for values outside the table.
std::int32_t GetTextureFormatBits(std::int32_t format);
// The smallest side a level of the format is stored with.
std::int32_t GetTextureFormatMinDimension(std::int32_t format);
bool IsBlockCompressedFormat(std::int32_t format);
// Where one level of a format lies in a file: its sides are halved per
// level and kept at least the format's smallest side, so a level of a block
// format is at least one block; a row is one row of pixels or of blocks.
struct TextureLevelLayout_s {
  std::int64_t bytes;
  std::int32_t pitch;
  std::int32_t rows;
};
TextureLevelLayout_s GetTextureLevelLayout(std::int32_t format, std::int32_t width,
                                           std::int32_t height, std::int32_t level);

// The device format, FormatUnknown when the device has none.
gfx::Format GetDeviceFormat(std::int32_t format);
// The engine format of a device format, kFormatNone when there is none.
std::int32_t GetTextureFormatOfDevice(gfx::Format format);

}  // namespace qvl
