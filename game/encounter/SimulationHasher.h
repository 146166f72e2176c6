// SimulationHasher: FNV-1a 64 over a canonical serialisation of simulated
// state. Every value goes in as its little-endian bytes (floats as their bit
// patterns), so equal states give equal hashes on every build and machine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/script/StringTable.h"

class SimulationHasher {
 public:
  static constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001B3ull;

  void addByte(std::uint8_t value) {
    m_hash ^= value;
    m_hash *= kPrime;
  }
  void addU32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) addByte(static_cast<std::uint8_t>(value >> shift));
  }
  void addI32(std::int32_t value) { addU32(static_cast<std::uint32_t>(value)); }
  void addU64(std::uint64_t value) {
    addU32(static_cast<std::uint32_t>(value));
    addU32(static_cast<std::uint32_t>(value >> 32));
  }
  void addFloat(float value) { addU32(std::bit_cast<std::uint32_t>(value)); }
  void addBool(bool value) { addByte(value ? 1 : 0); }
  // A count or length as 32 bits.
  void addCount(std::size_t count) { addU32(static_cast<std::uint32_t>(count)); }
  // An interned name by its text (its address differs between processes);
  // null is told apart from the empty text.
  void addName(StringTableEntry name) {
    if (name == nullptr) {
      addU32(0xFFFFFFFFu);
      return;
    }
    const std::size_t length = std::strlen(name);
    addCount(length);
    for (std::size_t i = 0; i < length; ++i) addByte(static_cast<std::uint8_t>(name[i]));
  }

  std::uint64_t value() const { return m_hash; }

 private:
  std::uint64_t m_hash = kOffsetBasis;
};
