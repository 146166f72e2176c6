#include "platform/os/SystemMemory.h"

#include <unistd.h>

namespace os {

namespace {

std::uint64_t pagesInBytes(int pagesName) {
  const long pages = ::sysconf(pagesName);
  const long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

}  // namespace

std::uint64_t physicalMemory() {
  return pagesInBytes(_SC_PHYS_PAGES);
}

std::uint64_t availablePhysicalMemory() {
  return pagesInBytes(_SC_AVPHYS_PAGES);
}

}  // namespace os
