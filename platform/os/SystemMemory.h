// The machine's physical memory, counted in whole pages.
#pragma once

#include <cstdint>

namespace os {

// Bytes of physical memory in all, and of those free now; 0 when unknown.
std::uint64_t physicalMemory();
std::uint64_t availablePhysicalMemory();

}  // namespace os
