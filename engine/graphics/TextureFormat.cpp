/*
 * Answers questions about pixel formats from one table indexed by the engine's format number, and
 * computes the size of a mip level from those answers. Numbers outside the table count as formats
 * of 0 bits with no device format.
 */
#include "engine/graphics/TextureFormat.h"

#include <algorithm>

namespace qvl {
namespace {

struct FormatInfo_s {
  std::int32_t bits;
  gfx::Format device;
};

// Row i describes the format with enum value i, so a new format needs its row at the same
// position.
constexpr FormatInfo_s kFormats[kFormatCount] = {
    {0, gfx::FormatUnknown},         {0, gfx::FormatUnknown},
    {4, gfx::FormatDxt1},            {8, gfx::FormatDxt2},
    {8, gfx::FormatDxt3},            {8, gfx::FormatDxt4},
    {8, gfx::FormatDxt5},            {8, gfx::FormatA8},
    {8, gfx::FormatL8},              {8, gfx::FormatP8},
    {16, gfx::FormatL16},            {16, gfx::FormatUnknown},
    {16, gfx::FormatA8L8},           {16, gfx::FormatUnknown},
    {16, gfx::FormatUnknown},        {16, gfx::FormatUnknown},
    {16, gfx::FormatUnknown},        {16, gfx::FormatUnknown},
    {24, gfx::FormatR8G8B8},         {32, gfx::FormatA8R8G8B8},
    {32, gfx::FormatA8B8G8R8},       {32, gfx::FormatX8R8G8B8},
    {32, gfx::FormatX8B8G8R8},       {16, gfx::FormatR16F},
    {32, gfx::FormatG16R16F},        {64, gfx::FormatA16B16G16R16F},
    {32, gfx::FormatR32F},           {64, gfx::FormatG32R32F},
    {128, gfx::FormatA32B32G32R32F}, {16, gfx::FormatD16},
    {32, gfx::FormatD24S8},          {2, gfx::FormatUnknown},
    {4, gfx::FormatUnknown},         {2, gfx::FormatUnknown},
    {4, gfx::FormatUnknown},         {2, gfx::FormatUnknown},
    {4, gfx::FormatUnknown},
};

bool InTable(std::int32_t format) {
  return format >= 0 && format < kFormatCount;
}

}  // namespace

std::int32_t GetTextureFormatBits(std::int32_t format) {
  return InTable(format) ? kFormats[format].bits : 0;
}

std::int32_t GetTextureFormatMinDimension(std::int32_t format) {
  if (IsBlockCompressedFormat(format)) return 4;
  if (format == kFormatOther2BitA || format == kFormatOther2BitB || format == kFormatOther2BitC) {
    return 32;
  }
  if (format == kFormatOther4BitA || format == kFormatOther4BitB || format == kFormatOther4BitC) {
    return 16;
  }
  return 1;
}

bool IsBlockCompressedFormat(std::int32_t format) {
  // Relies on the DXT values being consecutive, 2 to 6.
  return format >= kFormatDXT1 && format <= kFormatDXT5;
}

TextureLevelLayout_s GetTextureLevelLayout(std::int32_t format, std::int32_t width,
                                           std::int32_t height, std::int32_t level) {
  const std::int32_t minimum = GetTextureFormatMinDimension(format);
  // 64-bit arithmetic keeps large levels from overflowing: 16384 x 16384 at 128 bits is 2^35 bits.
  const std::int64_t bits = GetTextureFormatBits(format);
  const std::int64_t w = std::max(minimum, width >> level);
  const std::int64_t h = std::max(minimum, height >> level);
  const bool blocks = IsBlockCompressedFormat(format);
  TextureLevelLayout_s layout;
  layout.bytes = bits * w * h / 8;
  // A block row covers four pixel rows, hence the factor 4. DXT1 at 256 x 256, level 7, has sides
  // of 2 raised to 4: 8 bytes, pitch 8, one row.
  layout.pitch = static_cast<std::int32_t>(w * bits / 8 * (blocks ? 4 : 1));
  layout.rows = static_cast<std::int32_t>(blocks ? h / 4 : h);
  return layout;
}

gfx::Format GetDeviceFormat(std::int32_t format) {
  return InTable(format) ? kFormats[format].device : gfx::FormatUnknown;
}

std::int32_t GetTextureFormatOfDevice(gfx::Format format) {
  // Several rows hold FormatUnknown, so it identifies no engine format. The other device formats
  // occur once each, which makes the first match below the only one. A format such as
  // kFormatR5G6B5 therefore does not survive the round trip through GetDeviceFormat: it comes back
  // as kFormatNone.
  if (format == gfx::FormatUnknown) return kFormatNone;
  for (std::int32_t i = 0; i < kFormatCount; ++i) {
    if (kFormats[i].device == format) return i;
  }
  return kFormatNone;
}

}  // namespace qvl
