// The 32-bit FNV-1 name hash that identifies events, resources, interface
// names, sound effects, localisation tags and script constants.
#pragma once

#include <cstdint>

namespace qvl {

// FNV offset basis: the start value of every name hash and the hash of "".
inline constexpr std::uint32_t kFnv1OffsetBasis = 0x811C9DC5u;
inline constexpr std::uint32_t kFnv1Prime = 16777619u;

// FNV-1 (multiply, then exclusive-or) over count bytes, continuing from hash.
// Composite keys chain: the result of one call is the start of the next.
inline std::uint32_t hashFnv1(const void* bytes, std::uint32_t count, std::uint32_t hash) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (std::uint32_t i = 0; i < count; ++i) hash = (hash * kFnv1Prime) ^ p[i];
  return hash;
}

// FNV-1 over the bytes of a terminated text, continuing from hash.
inline std::uint32_t hashFnv1String(const char* text, std::uint32_t hash) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    hash = (hash * kFnv1Prime) ^ *p;
  }
  return hash;
}

// The name hash of a terminated text; no case folding.
inline std::uint32_t hashString(const char* text) {
  return hashFnv1String(text, kFnv1OffsetBasis);
}

// The name hash of a text at compile time, for names checked against a
// known hash where they are declared.
constexpr std::uint32_t constHashString(const char* text) {
  std::uint32_t hash = kFnv1OffsetBasis;
  for (; *text; ++text) hash = (hash * kFnv1Prime) ^ static_cast<unsigned char>(*text);
  return hash;
}

}  // namespace qvl
