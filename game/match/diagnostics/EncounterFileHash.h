// The diagnostic hash of an encounter file: FNV-1a 64 over its bytes, shown
// as 16 lower-case hex digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline std::uint64_t encounterBytesHash(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < count; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// 16 lower-case hex digits.
std::string formatEncounterHash(std::uint64_t hash);

// The hash of the encounter bytes at the path as a load reads them; empty
// when the path opens nowhere or cannot be read whole.
std::string encounterFileHash(const char* path);
