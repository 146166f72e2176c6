/*
 * Gets machine totals from sysconf page counts and this process's figures from /proc/self/status,
 * read afresh on each call.
 */
#include "platform/os/SystemMemory.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace os {

namespace {

std::uint64_t pagesInBytes(int pagesName) {
  const long pages = ::sysconf(pagesName);
  const long size = ::sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure, which must be caught before the casts make it a huge unsigned
  // number.
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

// The value in kB of the line "<key>: N kB" of /proc/self/status, in bytes.
std::uint64_t statusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    // strtoull skips the blanks before the number and stops at " kB": 2048 kB gives 2097152 bytes.
    return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024u;
  }
  return 0;
}

}  // namespace

std::uint64_t residentMemory() {
  return statusKilobytes("VmRSS");
}

std::uint64_t peakResidentMemory() {
  return statusKilobytes("VmHWM");
}

std::uint64_t physicalMemory() {
  return pagesInBytes(_SC_PHYS_PAGES);
}

std::uint64_t availablePhysicalMemory() {
  return pagesInBytes(_SC_AVPHYS_PAGES);
}

}  // namespace os
