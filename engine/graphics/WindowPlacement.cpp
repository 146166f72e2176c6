/*
 * Converts a window placement to and from its stored bytes. Reader and writer share no table of
 * fields: each lists the eleven words in its own code, and the two orders must stay the same. The
 * reader also judges whether the placement is usable on the present displays, and hands it over
 * only when every check passes.
 */
#include "engine/graphics/WindowPlacement.h"

namespace qvl {

namespace {

std::uint32_t wordAt(const std::uint8_t* bytes, std::size_t index) {
  const std::uint8_t* at = bytes + index * 4;
  // Built byte by byte, so neither the machine's byte order nor the alignment matters. Each byte
  // is widened before its shift, which keeps a high top byte out of the sign bit of an int.
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::int32_t signedAt(const std::uint8_t* bytes, std::size_t index) {
  // Coordinates can be negative, as on a display left of the primary one: 0xFFFFFFF8 reads as -8.
  return static_cast<std::int32_t>(wordAt(bytes, index));
}

void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
  // The lowest byte goes first, so 44 is written as 2C 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

}  // namespace

bool ReadWindowPlacement(const std::uint8_t* bytes, std::size_t size,
                         const std::vector<os::ScreenRect_s>& displays,
                         WindowPlacement_s& placement, const char*& reason) {
  // Must precede the reads below, which reach word 10 and so byte 43.
  if (!bytes || size != WindowPlacement_s::kSize) {
    reason = "it is not 44 bytes long";
    return false;
  }
  WindowPlacement_s read;
  read.length = wordAt(bytes, 0);
  read.flags = wordAt(bytes, 1);
  read.showCommand = wordAt(bytes, 2);
  read.minimisedX = signedAt(bytes, 3);
  read.minimisedY = signedAt(bytes, 4);
  read.maximisedX = signedAt(bytes, 5);
  read.maximisedY = signedAt(bytes, 6);
  read.normal = {signedAt(bytes, 7), signedAt(bytes, 8), signedAt(bytes, 9), signedAt(bytes, 10)};
  if (read.length != WindowPlacement_s::kSize) {
    reason = "its length field is not 44";
    return false;
  }
  const os::ScreenRect_s& r = read.normal;
  if (r.right <= r.left || r.bottom <= r.top) {
    reason = "its window rectangle is empty";
    return false;
  }
  bool onDisplay = false;
  for (const os::ScreenRect_s& d : displays) {
    // Touching edges do not count as overlap: a window starting at x 1920 is not on a display that
    // ends at 1920. With no displays listed, every placement is refused.
    onDisplay |= r.left < d.right && d.left < r.right && r.top < d.bottom && d.top < r.bottom;
  }
  if (!onDisplay) {
    reason = "its window rectangle lies on no display";
    return false;
  }
  // Assigned last, so a refused value leaves the caller's placement unchanged.
  placement = read;
  return true;
}

std::vector<std::uint8_t> WriteWindowPlacement(const WindowPlacement_s& placement) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(WindowPlacement_s::kSize);
  for (std::uint32_t word :
       {placement.length, placement.flags, placement.showCommand,
        static_cast<std::uint32_t>(placement.minimisedX),
        static_cast<std::uint32_t>(placement.minimisedY),
        static_cast<std::uint32_t>(placement.maximisedX),
        static_cast<std::uint32_t>(placement.maximisedY),
        static_cast<std::uint32_t>(placement.normal.left),
        static_cast<std::uint32_t>(placement.normal.top),
        static_cast<std::uint32_t>(placement.normal.right),
        static_cast<std::uint32_t>(placement.normal.bottom)}) {
    putWord(bytes, word);
  }
  return bytes;
}

}  // namespace qvl
