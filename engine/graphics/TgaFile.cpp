#include "engine/graphics/TgaFile.h"

#include <algorithm>
#include <cstring>

namespace qvl {
namespace {

constexpr std::int64_t kHeaderBytes = 18;

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Unpacks run-length packets of Unit-byte values into out until its bytes
// are full; a packet that overruns the image is cut at its end. False when
// the data ends first. bytes is a whole number of units. Each packet is
// copied or filled as a whole, with the unit size known to the compiler.
template <std::size_t Unit>
bool DecodeRuns(const std::uint8_t* data, std::int64_t size, std::uint8_t* out,
                std::size_t bytes) {
  const std::size_t units = bytes / Unit;
  std::int64_t read = 0;
  std::size_t written = 0;
  // While the longest packet (128 units) and a 16-byte block more fit
  // before the ends of both the data and the image, four-byte packets are
  // copied and filled in whole blocks: as many as 12 bytes are read past a
  // packet's data, and those written past its end belong to the packets
  // that follow.
  if constexpr (Unit == 4) {
    const std::int64_t slack = 128 * 4 + 16;
    while (static_cast<std::int64_t>(bytes - written * 4) >= slack && size - read > slack) {
      const std::uint8_t packet = data[read++];
      const std::size_t count = (packet & 0x7Fu) + 1;
      const std::uint8_t* source = data + read;
      std::uint8_t* target = out + written * 4;
      if (packet & 0x80u) {
        std::uint8_t pattern[16];
        for (int i = 0; i < 4; ++i) std::memcpy(pattern + i * 4, source, 4);
        for (std::size_t i = 0; i < count * 4; i += 16) std::memcpy(target + i, pattern, 16);
        read += 4;
      } else {
        for (std::size_t i = 0; i < count * 4; i += 16) std::memcpy(target + i, source + i, 16);
        read += static_cast<std::int64_t>(count * 4);
      }
      written += count;
    }
  }
  while (written < units) {
    if (read >= size) return false;
    const std::uint8_t packet = data[read++];
    const std::size_t length = (packet & 0x7Fu) + 1;
    const std::size_t count = std::min(length, units - written);
    std::uint8_t* target = out + written * Unit;
    if (packet & 0x80u) {
      if (static_cast<std::int64_t>(Unit) > size - read) return false;
      for (std::size_t i = 0; i < count; ++i) std::memcpy(target + i * Unit, data + read, Unit);
      read += static_cast<std::int64_t>(Unit);
    } else {
      const auto needed = static_cast<std::int64_t>(length * Unit);
      if (needed > size - read) return false;
      std::memcpy(target, data + read, count * Unit);
      read += needed;
    }
    written += count;
  }
  return true;
}

// The header's fields that the pixels' decoding needs.
struct Header_s {
  std::int32_t mapLength = 0;
  std::int32_t mapBits = 0;
  std::int32_t bits = 0;
  std::int32_t descriptor = 0;
  bool mapped = false;
  bool runLength = false;
  std::int64_t pixelBytes = 0;
  std::int64_t mapStart = 0;
  std::int64_t pixelStart = 0;
};

bool ReadHeader(const std::uint8_t* data, std::int64_t size, TgaImage_s& image, Header_s& h,
                const char*& error) {
  image = TgaImage_s{};
  if (!data || size < kHeaderBytes) {
    error = "shorter than a header";
    return false;
  }
  const std::int32_t idLength = data[0];
  const std::int32_t mapType = data[1];
  const std::int32_t imageType = data[2];
  const std::int32_t mapFirst = U16(data + 3);
  h.mapLength = U16(data + 5);
  h.mapBits = data[7];
  const std::int32_t xOrigin = U16(data + 8);
  const std::int32_t yOrigin = U16(data + 10);
  const std::int32_t width = U16(data + 12);
  const std::int32_t height = U16(data + 14);
  h.bits = data[16];
  h.descriptor = data[17];

  if (imageType > 10) {
    error = "unknown image type";
    return false;
  }
  if (mapType == 1 && (mapFirst != 0 || (h.mapLength != 16 && h.mapLength != 256) ||
                       (h.mapBits != 24 && h.mapBits != 32))) {
    error = "unsupported colour map";
    return false;
  }
  if (xOrigin > width || yOrigin > height) {
    error = "origin outside the image";
    return false;
  }
  const std::int32_t imageWidth = width - xOrigin;
  const std::int32_t imageHeight = height - yOrigin;
  if (imageWidth == 0 || imageHeight == 0) {
    error = "empty image";
    return false;
  }
  if (h.descriptor > 32) {
    error = "unsupported descriptor";
    return false;
  }
  h.mapped = imageType == 1 || imageType == 9;
  if (!h.mapped && imageType != 2 && imageType != 10) {
    error = "unsupported image type";
    return false;
  }
  if (mapType != (h.mapped ? 1 : 0)) {
    error = "colour map does not match the image type";
    return false;
  }
  if (h.mapped ? (h.bits != 4 && h.bits != 8) : (h.bits != 24 && h.bits != 32)) {
    error = "unsupported bits per pixel";
    return false;
  }
  const std::int64_t pixels = static_cast<std::int64_t>(imageWidth) * imageHeight;
  h.pixelBytes = (pixels * h.bits + 7) / 8;
  const std::int64_t mapBytes =
      h.mapped ? static_cast<std::int64_t>(h.mapLength) * h.mapBits / 8 : 0;
  h.mapStart = kHeaderBytes + idLength;
  h.pixelStart = h.mapStart + mapBytes;
  if (h.pixelStart > size) {
    error = "colour map shorter than the header says";
    return false;
  }
  h.runLength = imageType >= 9;
  if (!h.runLength && h.pixelStart + h.pixelBytes > size) {
    error = "pixel data shorter than the header says";
    return false;
  }
  // A packet of at least two bytes makes at most 128 pixels: more pixels
  // than that from the data left cannot be there, and are not allocated.
  if (h.runLength && h.pixelBytes > (size - h.pixelStart) * 128) {
    error = "run-length data ends before the image";
    return false;
  }
  image.width = width;
  image.height = height;
  image.imageWidth = imageWidth;
  image.imageHeight = imageHeight;
  return true;
}

}  // namespace

bool ReadTgaHeader(const std::uint8_t* data, std::int64_t size, TgaImage_s& image,
                   const char*& error) {
  Header_s header;
  return ReadHeader(data, size, image, header, error);
}

bool DecodeTgaPixels(const std::uint8_t* data, std::int64_t size, std::uint8_t* target,
                     std::size_t pitch, const char*& error) {
  TgaImage_s image;
  Header_s h;
  if (!ReadHeader(data, size, image, h, error)) return false;
  const auto width = static_cast<std::size_t>(image.imageWidth);
  const auto height = static_cast<std::size_t>(image.imageHeight);
  const std::size_t rowBytes = width * 4;
  const std::int32_t sourceBytes = h.mapped ? h.mapBits / 8 : h.bits / 8;
  const std::uint8_t* pixelData = data + h.pixelStart;
  const std::int64_t pixelDataSize = size - h.pixelStart;

  // Run-length data is unpacked first: 32-bit pixels straight into the
  // rows when they follow each other without a gap, anything else into a
  // buffer.
  const bool direct = !h.mapped && sourceBytes == 4;
  const std::uint8_t* raw = pixelData;
  std::vector<std::uint8_t> decoded;
  if (h.runLength) {
    std::uint8_t* out = target;
    if (!direct || pitch != rowBytes) {
      decoded.resize(static_cast<std::size_t>(h.pixelBytes));
      out = decoded.data();
    }
    const auto bytes = static_cast<std::size_t>(h.pixelBytes);
    const bool unpacked = h.bits == 32   ? DecodeRuns<4>(pixelData, pixelDataSize, out, bytes)
                          : h.bits == 24 ? DecodeRuns<3>(pixelData, pixelDataSize, out, bytes)
                                         : DecodeRuns<1>(pixelData, pixelDataSize, out, bytes);
    if (!unpacked) {
      error = "run-length data ends before the image";
      return false;
    }
    raw = out;
  }
  if (direct) {
    // 32-bit true colour is in the target's form already.
    for (std::size_t y = 0; raw != target && y < height; ++y)
      std::memcpy(target + y * pitch, raw + y * rowBytes, rowBytes);
  } else {
    // Every other pixel becomes four bytes, through the colour map when
    // there is one.
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* line = target + y * pitch;
      for (std::size_t x = 0; x < width; ++x) {
        const std::size_t i = y * width + x;
        const std::uint8_t* source;
        if (h.mapped) {
          const std::int32_t index =
              h.bits == 8 ? raw[i] : (raw[i / 2] >> ((i & 1) ? 4 : 0)) & 0xF;
          if (index >= h.mapLength) {
            error = "colour index beyond the colour map";
            return false;
          }
          source = data + h.mapStart + static_cast<std::int64_t>(index) * sourceBytes;
        } else {
          source = raw + i * static_cast<std::size_t>(sourceBytes);
        }
        std::memcpy(line + x * 4, source, 3);
        line[x * 4 + 3] = sourceBytes == 4 ? source[3] : 255;
      }
    }
  }
  // Without the top-left origin bit the first row in the file is the bottom.
  if (!(h.descriptor & 0x20)) {
    std::vector<std::uint8_t> swap(rowBytes);
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::uint8_t* a = target + pitch * top;
      std::uint8_t* b = target + pitch * bottom;
      std::memcpy(swap.data(), a, rowBytes);
      std::memcpy(a, b, rowBytes);
      std::memcpy(b, swap.data(), rowBytes);
    }
  }
  return true;
}

bool DecodeTga(const std::uint8_t* data, std::int64_t size, TgaImage_s& image,
               const char*& error) {
  if (!ReadTgaHeader(data, size, image, error)) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(image.imageWidth) * 4;
  image.pixels.resize(rowBytes * static_cast<std::size_t>(image.imageHeight));
  if (!DecodeTgaPixels(data, size, image.pixels.data(), rowBytes, error)) {
    image = TgaImage_s{};
    return false;
  }
  return true;
}

}  // namespace qvl
