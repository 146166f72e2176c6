/*
 * Renders a 64-bit hash as sixteen lowercase hexadecimal digits, padded with leading zeros.
 */
#include "game/encounter/EncounterFileHash.h"

#include <cstdio>

std::string formatEncounterHash(std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
