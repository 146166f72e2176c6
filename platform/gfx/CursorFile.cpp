/*
 * Decodes a cursor file held in memory into RGBA pixels, rows from the top, with a hotspot.
 * ReadCursorFile checks the directory, picks one entry and hands its bytes to the PNG or the
 * bitmap reader according to their signature. Sizes and offsets from the file are checked against
 * the bytes at hand before they are used, and a failure returns false with a reason and an empty
 * cursor.
 */
#include "platform/gfx/CursorFile.h"

#include <cstring>
#include <utility>

#include "platform/gfx/ImageDecoder.h"

namespace gfx {

namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kBitmapHeaderBytes = 40;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Assembled byte by byte, lowest first, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint16_t read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool readPng(const std::uint8_t* data, std::size_t size, CursorImage_s& cursor,
             std::string& error) {
  DecodedImage_s image;
  if (!DecodeImage(data, size, image, error)) return false;
  // The limit is applied to the decoded size, since the directory's size bytes need not agree with
  // the image.
  if (image.width > kMaxCursorSize || image.height > kMaxCursorSize) {
    error = "the image is larger than a cursor may be";
    return false;
  }
  cursor.width = image.width;
  cursor.height = image.height;
  cursor.rgba = std::move(image.pixels);
  // The decoder gives blue, green, red, alpha.
  for (std::size_t i = 0; i + 3 < cursor.rgba.size(); i += 4) {
    std::swap(cursor.rgba[i], cursor.rgba[i + 2]);
  }
  return true;
}

// The bit-depth's value of pixel x of a row.
std::uint32_t pixelIndex(const std::uint8_t* row, int x, int bits) {
  // Pixels are packed from the high bits down. At 4 bits, x = 5 starts at bit 20: byte 2, shift 8
  // - 4 - 4 = 0, the low half; x = 4 starts at bit 16 and takes the high half with a shift of 4.
  const std::size_t bit = static_cast<std::size_t>(x) * bits;
  const std::uint8_t byte = row[bit / 8];
  return static_cast<std::uint32_t>(byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1u);
}

// Reads a bitmap without a file header: info header, palette for up to 8 bits, colour rows, then a
// one-bit mask. The cursor is written only after every check has passed.
bool readBitmap(const std::uint8_t* data, std::size_t size, CursorImage_s& cursor,
                std::string& error) {
  if (size < kBitmapHeaderBytes) {
    error = "the image's header is truncated";
    return false;
  }
  const std::uint32_t headerBytes = read32(data);
  const std::int32_t width = static_cast<std::int32_t>(read32(data + 4));
  const std::int32_t doubleHeight = static_cast<std::int32_t>(read32(data + 8));
  const std::uint16_t planes = read16(data + 12);
  const std::uint16_t bits = read16(data + 14);
  const std::uint32_t compression = read32(data + 16);
  const std::uint32_t coloursUsed = read32(data + 32);
  // A longer header is accepted and its extra bytes skipped. Bounding it by the size also keeps
  // the later size - offset subtractions from wrapping.
  if (headerBytes < kBitmapHeaderBytes || headerBytes > size) {
    error = "the image's header has a bad size";
    return false;
  }
  // The height counts the colour rows and the mask's rows.
  if (width <= 0 || width > kMaxCursorSize || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
      doubleHeight / 2 > kMaxCursorSize) {
    error = "the image has a bad size";
    return false;
  }
  if (planes != 1 || !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) {
    error = "the image has an unsupported pixel format";
    return false;
  }
  if (compression != 0) {
    error = "the image is compressed";
    return false;
  }
  const int height = doubleHeight / 2;
  std::size_t offset = headerBytes;
  std::uint32_t palette[256] = {};
  if (bits <= 8) {
    // Zero means the full palette for the depth, 16 colours at 4 bits. The bound below keeps the
    // fill inside the 256 entries; indexes beyond a shorter palette stay zero and come out black.
    const std::uint32_t colours = coloursUsed ? coloursUsed : (1u << bits);
    if (colours > (1u << bits)) {
      error = "the image's palette is too large";
      return false;
    }
    if (size - offset < colours * 4u) {
      error = "the image's palette is truncated";
      return false;
    }
    for (std::uint32_t i = 0; i < colours; ++i) palette[i] = read32(data + offset + i * 4u);
    offset += colours * 4u;
  }
  // Rows are padded to whole 32-bit words. A width of 10 at 24 bits is 240 bits, so (240 + 31) /
  // 32 * 4 = 32 bytes; its mask row takes 4.
  const std::size_t colourStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t colourBytes = colourStride * height;
  const std::size_t maskBytes = maskStride * height;
  if (size - offset < colourBytes) {
    error = "the image's pixels are truncated";
    return false;
  }
  // A 32-bit image carries its own alpha and may leave the mask out.
  const bool hasMask = size - offset - colourBytes >= maskBytes;
  if (!hasMask && bits != 32) {
    error = "the image's mask is truncated";
    return false;
  }
  const std::uint8_t* colours = data + offset;
  // May be read only when hasMask is true; otherwise the bytes after the colours do not hold a
  // whole mask.
  const std::uint8_t* mask = colours + colourBytes;
  cursor.width = width;
  cursor.height = height;
  cursor.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // Rows are stored from the bottom.
    const std::uint8_t* row = colours + colourStride * (height - 1 - y);
    std::uint8_t* out = cursor.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, out += 4) {
      std::uint32_t bgra = 0;
      if (bits <= 8) {
        bgra = palette[pixelIndex(row, x, bits)] | 0xff000000u;
      } else if (bits == 24) {
        const std::uint8_t* p = row + x * 3;
        bgra = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16) | 0xff000000u;
      } else {
        bgra = read32(row + x * 4);
        // One pixel with alpha is enough to make the image's own alpha count. The lower depths are
        // forced opaque above and leave the flag false.
        if (bgra >> 24) anyAlpha = true;
      }
      out[0] = static_cast<std::uint8_t>(bgra >> 16);
      out[1] = static_cast<std::uint8_t>(bgra >> 8);
      out[2] = static_cast<std::uint8_t>(bgra);
      out[3] = static_cast<std::uint8_t>(bgra >> 24);
    }
  }
  // The mask decides transparency unless a 32-bit image has alpha of its own.
  // Its set bits are clear pixels (an inverting pixel becomes clear too: a
  // colour cursor cannot invert the screen).
  if (hasMask && !(bits == 32 && anyAlpha)) {
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = mask + maskStride * (height - 1 - y);
      std::uint8_t* out = cursor.rgba.data() + static_cast<std::size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x) out[x * 4 + 3] = pixelIndex(row, x, 1) ? 0 : 0xff;
    }
  } else if (!anyAlpha) {
    // Reached only by a 32-bit image with neither mask nor alpha, which would otherwise be wholly
    // invisible, so it is made opaque.
    for (std::size_t i = 3; i < cursor.rgba.size(); i += 4) cursor.rgba[i] = 0xff;
  }
  return true;
}

}  // namespace

bool ReadCursorFile(const void* data, std::size_t size, CursorImage_s& cursor,
                    std::string& error) {
  cursor = CursorImage_s();
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  if (!bytes || size < kDirectoryBytes) {
    error = "the file is too short for a cursor file";
    return false;
  }
  if (read16(bytes) != 0 || read16(bytes + 2) != 2) {
    error = "the file is not a cursor file";
    return false;
  }
  const std::size_t count = read16(bytes + 4);
  if (count == 0) {
    error = "the file holds no image";
    return false;
  }
  // Dividing the remaining bytes, rather than multiplying the count, tests that all entries fit:
  // 40 bytes after the directory header hold 2 entries, so a count of 3 fails.
  if ((size - kDirectoryBytes) / kEntryBytes < count) {
    error = "the file's directory is truncated";
    return false;
  }
  // The largest image; a size byte of 0 means 256.
  std::size_t best = 0;
  int bestArea = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes + kDirectoryBytes + i * kEntryBytes;
    const int area = (entry[0] ? entry[0] : 256) * (entry[1] ? entry[1] : 256);
    // The strict comparison keeps the first of equally large entries, and starting from -1 makes
    // the first entry always qualify.
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  const std::uint8_t* entry = bytes + kDirectoryBytes + best * kEntryBytes;
  // In a cursor file these two entry fields hold the hotspot, in pixels from the top left.
  const int hotX = read16(entry + 4);
  const int hotY = read16(entry + 6);
  const std::uint32_t imageBytes = read32(entry + 8);
  const std::uint32_t imageOffset = read32(entry + 12);
  // The offset is tested first so that size - imageOffset cannot wrap, and the length is compared
  // with what remains instead of being added to the offset.
  if (imageOffset > size || imageBytes > size - imageOffset || imageBytes == 0) {
    error = "the image lies outside the file";
    return false;
  }
  const std::uint8_t* image = bytes + imageOffset;
  const bool png =
      imageBytes >= sizeof(kPngSignature) && std::memcmp(image, kPngSignature, sizeof(kPngSignature)) == 0;
  if (!(png ? readPng(image, imageBytes, cursor, error)
            : readBitmap(image, imageBytes, cursor, error))) {
    cursor = CursorImage_s();
    return false;
  }
  // Checked against the decoded image, not the directory: a width of 32 admits 0 to 31. The pixels
  // are already filled in by now, so they are dropped before failing.
  if (hotX >= cursor.width || hotY >= cursor.height) {
    cursor = CursorImage_s();
    error = "the hotspot lies outside the image";
    return false;
  }
  cursor.hotX = hotX;
  cursor.hotY = hotY;
  return true;
}

}  // namespace gfx
