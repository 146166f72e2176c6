// The machine's physical memory, counted in whole pages, and this process's
// share of it.
#pragma once

#include <cstdint>

namespace os {

// Bytes of physical memory in all, and of those free now; 0 when unknown.
std::uint64_t physicalMemory();
std::uint64_t availablePhysicalMemory();

// Bytes of this process's resident memory now, and at its peak so far; 0
// when unknown.
std::uint64_t residentMemory();
std::uint64_t peakResidentMemory();

}  // namespace os
