#include "engine/graphics/TgaFile.h"

#include <algorithm>
#include <cstring>

namespace qvl {
namespace {

constexpr std::int64_t kHeaderBytes = 18;

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Unpacks run-length packets of unit-byte values into out until it is full;
// a packet that overruns the image is cut at its end. False when the data
// ends first.
bool DecodeRuns(const std::uint8_t* data, std::int64_t size, std::int32_t unit,
                std::vector<std::uint8_t>& out) {
  std::int64_t read = 0;
  std::size_t written = 0;
  while (written < out.size()) {
    if (read >= size) return false;
    const std::uint8_t packet = data[read++];
    const std::size_t count = (packet & 0x7Fu) + 1;
    const bool repeat = (packet & 0x80u) != 0;
    const std::int64_t needed = repeat ? unit : static_cast<std::int64_t>(count) * unit;
    if (needed > size - read) return false;
    for (std::size_t i = 0; i < count && written < out.size(); ++i) {
      const std::uint8_t* value = data + read + (repeat ? 0 : static_cast<std::int64_t>(i) * unit);
      const std::size_t bytes =
          std::min(static_cast<std::size_t>(unit), out.size() - written);
      std::memcpy(out.data() + written, value, bytes);
      written += bytes;
    }
    read += needed;
  }
  return true;
}

}  // namespace

bool DecodeTga(const std::uint8_t* data, std::int64_t size, TgaImage_s& image,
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
  const std::int32_t mapLength = U16(data + 5);
  const std::int32_t mapBits = data[7];
  const std::int32_t xOrigin = U16(data + 8);
  const std::int32_t yOrigin = U16(data + 10);
  const std::int32_t width = U16(data + 12);
  const std::int32_t height = U16(data + 14);
  const std::int32_t bits = data[16];
  const std::int32_t descriptor = data[17];

  if (imageType > 10) {
    error = "unknown image type";
    return false;
  }
  if (mapType == 1 && (mapFirst != 0 || (mapLength != 16 && mapLength != 256) ||
                       (mapBits != 24 && mapBits != 32))) {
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
  if (descriptor > 32) {
    error = "unsupported descriptor";
    return false;
  }
  const bool mapped = imageType == 1 || imageType == 9;
  if (!mapped && imageType != 2 && imageType != 10) {
    error = "unsupported image type";
    return false;
  }
  if (mapType != (mapped ? 1 : 0)) {
    error = "colour map does not match the image type";
    return false;
  }
  if (mapped ? (bits != 4 && bits != 8) : (bits != 24 && bits != 32)) {
    error = "unsupported bits per pixel";
    return false;
  }
  const std::int64_t pixels = static_cast<std::int64_t>(imageWidth) * imageHeight;
  const std::int64_t pixelBytes = (pixels * bits + 7) / 8;
  const std::int64_t mapBytes = mapped ? static_cast<std::int64_t>(mapLength) * mapBits / 8 : 0;
  const std::int64_t mapStart = kHeaderBytes + idLength;
  const std::int64_t pixelStart = mapStart + mapBytes;
  if (pixelStart > size) {
    error = "colour map shorter than the header says";
    return false;
  }
  const bool runLength = imageType >= 9;
  if (!runLength && pixelStart + pixelBytes > size) {
    error = "pixel data shorter than the header says";
    return false;
  }
  // A packet of at least two bytes makes at most 128 pixels: more pixels
  // than that from the data left cannot be there, and are not allocated.
  if (runLength && pixelBytes > (size - pixelStart) * 128) {
    error = "run-length data ends before the image";
    return false;
  }

  std::vector<std::uint8_t> raw(static_cast<std::size_t>(pixelBytes));
  if (runLength) {
    if (!DecodeRuns(data + pixelStart, size - pixelStart, bits >= 8 ? bits / 8 : 1, raw)) {
      error = "run-length data ends before the image";
      return false;
    }
  } else {
    std::memcpy(raw.data(), data + pixelStart, raw.size());
  }

  // Every pixel becomes four bytes, through the colour map when there is one;
  // 32-bit true colour is in that form already.
  const std::int32_t sourceBytes = mapped ? mapBits / 8 : bits / 8;
  const bool converted = mapped || sourceBytes != 4;
  if (converted) {
    image.pixels.assign(static_cast<std::size_t>(pixels) * 4, 0);
  } else {
    image.pixels.swap(raw);
  }
  for (std::int64_t i = 0; converted && i < pixels; ++i) {
    const std::uint8_t* source;
    if (mapped) {
      const std::int32_t index =
          bits == 8 ? raw[static_cast<std::size_t>(i)]
                    : (raw[static_cast<std::size_t>(i / 2)] >> ((i & 1) ? 4 : 0)) & 0xF;
      if (index >= mapLength) {
        error = "colour index beyond the colour map";
        image = TgaImage_s{};
        return false;
      }
      source = data + mapStart + static_cast<std::int64_t>(index) * sourceBytes;
    } else {
      source = raw.data() + i * sourceBytes;
    }
    std::uint8_t* target = image.pixels.data() + i * 4;
    std::memcpy(target, source, 3);
    target[3] = sourceBytes == 4 ? source[3] : 255;
  }
  // Without the top-left origin bit the first row in the file is the bottom.
  if (!(descriptor & 0x20)) {
    const std::size_t row = static_cast<std::size_t>(imageWidth) * 4;
    std::vector<std::uint8_t> swap(row);
    for (std::int32_t top = 0, bottom = imageHeight - 1; top < bottom; ++top, --bottom) {
      std::uint8_t* a = image.pixels.data() + row * static_cast<std::size_t>(top);
      std::uint8_t* b = image.pixels.data() + row * static_cast<std::size_t>(bottom);
      std::memcpy(swap.data(), a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, swap.data(), row);
    }
  }
  image.width = width;
  image.height = height;
  image.imageWidth = imageWidth;
  image.imageHeight = imageHeight;
  return true;
}

}  // namespace qvl
