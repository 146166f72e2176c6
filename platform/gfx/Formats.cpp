/*
 * Gives the storage size of a texture level from its format: FormatPitch times FormatRows is the
 * level's byte count.
 */
#include "platform/gfx/DeviceTypes.h"

namespace gfx {

int FormatBits(Format format) {
  switch (format) {
    case FormatDxt1:
      return 4;
    case FormatDxt2:
    case FormatDxt3:
    case FormatDxt4:
    case FormatDxt5:
    case FormatA8:
    case FormatL8:
    case FormatP8:
      return 8;
    case FormatL16:
    case FormatA8L8:
    case FormatR16F:
    case FormatD16:
      return 16;
    case FormatR8G8B8:
      return 24;
    case FormatA8R8G8B8:
    case FormatA8B8G8R8:
    case FormatX8R8G8B8:
    case FormatX8B8G8R8:
    case FormatG16R16F:
    case FormatR32F:
    case FormatD24S8:
    case FormatIntz:
      return 32;
    case FormatA16B16G16R16F:
    case FormatG32R32F:
      return 64;
    case FormatA32B32G32R32F:
      return 128;
    default:
      return 0;
  }
}

// Relies on the five DXT formats standing next to each other in the enum.
bool IsBlockCompressed(Format format) {
  return format >= FormatDxt1 && format <= FormatDxt5;
}

// A block's 16 pixels take bits * 2 bytes, so DXT1 at width 5 needs 2 blocks of 8 bytes, a pitch
// of 16.
int FormatPitch(Format format, int width) {
  if (IsBlockCompressed(format)) return (width + 3) / 4 * (FormatBits(format) * 2);
  return width * FormatBits(format) / 8;
}

int FormatRows(Format format, int height) {
  return IsBlockCompressed(format) ? (height + 3) / 4 : height;
}

// The longer side sets the count: 640 x 360 halves nine times to reach 1, giving 10 levels.
int FullMipChain(int width, int height) {
  int levels = 1;
  for (int size = width > height ? width : height; size > 1; size >>= 1) ++levels;
  return levels;
}

}  // namespace gfx
