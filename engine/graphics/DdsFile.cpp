/*
 * Turns a DDS stream into an image description and, on request, its pixel bytes. ReadDdsHeader
 * reads the magic and header words, derives kind and format from them, and adds up the bytes the
 * levels and faces need before it accepts the file. ReadDds builds on it: it allocates exactly
 * that sum, reads it in one go and widens 24-bit pixels. Both need the reader to stand at the
 * magic, and both report failure through a fixed string in error.
 */
#include "engine/graphics/DdsFile.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureFormat.h"

namespace qvl {
namespace {

// Header words after the magic.
enum : int {
  kFlags = 1,
  kHeight = 2,
  kWidth = 3,
  kMipMapCount = 6,
  kPixelFlags = 19,
  kFourCc = 20,
  kRgbBits = 21,
  kRedMask = 22,
  kAlphaMask = 25,
  kCaps = 26,
  kCaps2 = 27,
  kHeaderWords = 31
};

constexpr std::uint32_t kMipMapCountFlag = 0x20000;
constexpr std::uint32_t kCapsComplex = 0x8;
constexpr std::uint32_t kCaps2Cube = 0x200;
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kCaps2Volume = 0x200000;

// The first character lands in the lowest byte, as in a little-endian file word: 'D', 'X', 'T',
// '1' gives 0x31545844.
constexpr std::uint32_t FourCc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
         static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24;
}

// A cube counts only with all six face bits set. With caps2 at 0x600, the cube bit and a single
// face, the mask test gives 0x400 instead of 0xFC00, and the file is treated as a plain 2D
// texture.
std::int32_t KindOf(const std::uint32_t* header) {
  if (!(header[kCaps] & kCapsComplex)) return Texture_c::kKind2D;
  const std::uint32_t caps2 = header[kCaps2];
  if ((caps2 & kCaps2Cube) && (caps2 & kCaps2AllFaces) == kCaps2AllFaces) {
    return Texture_c::kKindCube;
  }
  if (!(caps2 & kCaps2Cube) && (caps2 & kCaps2Volume)) return Texture_c::kKindVolume;
  return Texture_c::kKind2D;
}

std::int32_t RgbFormat(const std::uint32_t* header) {
  const bool alpha = (header[kPixelFlags] & 0x1) != 0;
  // The mask field counts only when the pixel flags announce alpha, so a leftover mask in an
  // opaque file does not change the format chosen.
  const std::uint32_t alphaMask = alpha ? header[kAlphaMask] : 0;
  const std::uint32_t redMask = header[kRedMask];
  switch (header[kRgbBits]) {
    case 8:
      return kFormatP8;
    case 16:
      if (alphaMask == 0x8000) return kFormatA1R5G5B5;
      if (alphaMask == 0xF000) return kFormatA4R4G4B4;
      if (alphaMask != 0) return kFormatNone;
      if (redMask == 0xF800) return kFormatR5G6B5;
      if (redMask == 0x7C00) return kFormatX1R5G5B5;
      if (redMask == 0x0F00) return kFormatX4R4G4B4;
      return kFormatNone;
    case 24:
      return kFormatR8G8B8;
    case 32:
      if (alphaMask == 0) return redMask == 0xFF0000 ? kFormatX8R8G8B8 : kFormatX8B8G8R8;
      if (redMask == 0xFF0000) return kFormatA8R8G8B8;
      if (redMask == 0xFF) return kFormatA8B8G8R8;
      return kFormatNone;
    default:
      return kFormatNone;
  }
}

// The flags are compared as a whole, not bit by bit: a combination outside those listed ends as
// kFormatNone, which ReadDdsHeader rejects.
std::int32_t FormatOf(const std::uint32_t* header) {
  const std::uint32_t flags = header[kPixelFlags];
  if (flags == 0x20000) return kFormatL8;
  if (flags == 0x40 || flags == 0x41) return RgbFormat(header);
  if (flags == 0x2) return kFormatA8;
  if (flags == 0x4 || flags == 0x5) {
    switch (header[kFourCc]) {
      case FourCc('D', 'X', 'T', '1'):
        return kFormatDXT1;
      case FourCc('D', 'X', 'T', '2'):
        return kFormatDXT2;
      case FourCc('D', 'X', 'T', '3'):
        return kFormatDXT3;
      case FourCc('D', 'X', 'T', '4'):
        return kFormatDXT4;
      case FourCc('D', 'X', 'T', '5'):
        return kFormatDXT5;
      default:
        return kFormatNone;
    }
  }
  return kFormatNone;
}

}  // namespace

bool ReadDdsHeader(BinaryReader_c& reader, DdsImage_s& image, std::int64_t& dataBytes,
                   const char*& error) {
  image = DdsImage_s{};
  dataBytes = 0;
  char magic[4] = {};
  std::uint32_t header[kHeaderWords] = {};
  if (!reader.ReadBytes(magic, 4) || !reader.ReadArrayU32(header, kHeaderWords)) {
    error = "shorter than a header";
    return false;
  }
  if (magic[0] != 'D' || magic[1] != 'D' || magic[2] != 'S' || magic[3] != ' ') {
    error = "not a DDS file";
    return false;
  }
  const std::uint32_t width = header[kWidth];
  const std::uint32_t height = header[kHeight];
  if (width == 0 || height == 0 || width > kMaxDdsSide || height > kMaxDdsSide) {
    error = "size out of range";
    return false;
  }
  image.kind = KindOf(header);
  image.format = FormatOf(header);
  if (image.format == kFormatNone) {
    error = "unknown pixel format";
    return false;
  }
  image.width = static_cast<std::int32_t>(width);
  image.height = static_cast<std::int32_t>(height);
  // The count is capped before the cast so that a huge value cannot turn negative and pass as a
  // single level. 0xFFFFFFFF becomes 32767, which the full-chain check below then refuses. A count
  // of 0 is sized as one level.
  const std::int32_t mipMaps = (header[kFlags] & kMipMapCountFlag) ? static_cast<std::int32_t>(
                                   header[kMipMapCount] > 0x7FFF ? 0x7FFF : header[kMipMapCount])
                                                                   : 1;
  const std::int32_t sizedLevels = mipMaps > 1 ? mipMaps : 1;
  if (sizedLevels > GetFullChainLevels(image.width, image.height)) {
    error = "more levels than the size allows";
    return false;
  }
  if (image.kind == Texture_c::kKindCube && image.width != image.height) {
    error = "cube map faces are not square";
    return false;
  }
  std::int64_t faceBytes = 0;
  for (std::int32_t level = 0; level < sizedLevels; ++level) {
    faceBytes += GetTextureLevelLayout(image.format, image.width, image.height, level).bytes;
  }
  // The factor 0 for volumes forces the byte sum to zero, which leads them into the rejection
  // below with their own message.
  const std::int64_t faces = image.kind == Texture_c::kKindCube   ? 6
                             : image.kind == Texture_c::kKindVolume ? 0
                                                                  : 1;
  const std::int64_t bytes = faceBytes * faces;
  if (bytes == 0) {
    error = image.kind == Texture_c::kKindVolume ? "volume textures are not supported"
                                                 : "no pixel data";
    return false;
  }
  // The reader has just passed the header, so the difference is what remains for pixels. Extra
  // bytes after the pixel data are accepted.
  if (bytes > reader.GetSize() - reader.Tell()) {
    error = "pixel data shorter than the header says";
    return false;
  }
  image.levelCount = mipMaps < 1 || !(header[kFlags] & kMipMapCountFlag) ? 1 : mipMaps;
  dataBytes = bytes;
  return true;
}

// The three colour bytes keep their order and the fourth is set to 255. The buffers must not
// overlap: writing the first pixel's fourth byte would already destroy the first byte of the
// second source pixel.
void WidenRgbPixels(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* xrgb) {
  for (std::size_t i = 0; i < pixels; ++i) {
    xrgb[i * 4] = rgb[i * 3];
    xrgb[i * 4 + 1] = rgb[i * 3 + 1];
    xrgb[i * 4 + 2] = rgb[i * 3 + 2];
    xrgb[i * 4 + 3] = 255;
  }
}

bool ReadDds(BinaryReader_c& reader, DdsImage_s& image, const char*& error) {
  std::int64_t bytes = 0;
  if (!ReadDdsHeader(reader, image, bytes, error)) return false;
  image.data.resize(static_cast<std::size_t>(bytes));
  // The cast to 32 bits relies on kMaxDdsSide. A cube of side 8192 with 14 levels at four packed
  // bytes a pixel takes 2147483640 bytes, just below the limit of 2147483647, so a larger side
  // would need another way of reading.
  if (!reader.ReadBytes(image.data.data(), static_cast<std::int32_t>(bytes))) {
    error = "pixel data shorter than the header says";
    image = DdsImage_s{};
    return false;
  }
  if (image.format == kFormatR8G8B8) {
    // Every pixel of every level gains an alpha byte of 255.
    std::vector<std::uint8_t> wide(image.data.size() / 3 * 4);
    // Levels and faces lie back to back, so one pass over the whole buffer widens them all; 300
    // bytes become 400.
    WidenRgbPixels(image.data.data(), image.data.size() / 3, wide.data());
    image.data.swap(wide);
    image.format = kFormatX8R8G8B8;
  }
  return true;
}

}  // namespace qvl
