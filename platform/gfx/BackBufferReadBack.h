// Reading the device's back buffer into memory, as screenshots need it: the
// last frame drawn, as 32-bit pixels (blue, green, red, alpha bytes, rows
// from the top), through a system-memory copy the device fills.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Device.h"

namespace gfx {

// The back buffer's size and pixels; false when the device cannot copy it
// (a multisampled back buffer, a device that keeps no pixels).
bool ReadBackBuffer(Device& device, int& width, int& height, std::vector<std::uint8_t>& bgra);

}  // namespace gfx
