// The window placement the window system keeps between runs: 44 bytes,
// every field 32-bit little-endian: length (44), flags, show command (1
// normal, 3 maximised), the minimised and maximised positions, and the
// normal rectangle {left, top, right, bottom}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/os/Window.h"

namespace qvl {

struct WindowPlacement_s {
  static constexpr std::uint32_t kSize = 44;
  static constexpr std::uint32_t kShowNormal = 1;
  static constexpr std::uint32_t kShowMaximised = 3;
  static constexpr std::uint32_t kShowMinimised = 6;

  std::uint32_t length = kSize;
  std::uint32_t flags = 0;
  std::uint32_t showCommand = 0;
  std::int32_t minimisedX = 0;
  std::int32_t minimisedY = 0;
  std::int32_t maximisedX = 0;
  std::int32_t maximisedY = 0;
  os::ScreenRect_s normal = {0, 0, 0, 0};
};

// The placement in the bytes; false, with the reason, when they are not 44,
// their length field is not 44, or the normal rectangle is empty or
// overlaps none of the displays.
bool ReadWindowPlacement(const std::uint8_t* bytes, std::size_t size,
                         const std::vector<os::ScreenRect_s>& displays,
                         WindowPlacement_s& placement, const char*& reason);
std::vector<std::uint8_t> WriteWindowPlacement(const WindowPlacement_s& placement);

}  // namespace qvl
