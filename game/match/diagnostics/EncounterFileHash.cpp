/*
 * Reads an encounter whole into memory and formats the hash of its bytes; an empty result means
 * failure.
 */
#include "game/match/diagnostics/EncounterFileHash.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/io/Stream.h"
#include "game/encounter/EncounterSource.h"

std::string formatEncounterHash(std::uint64_t hash) {
  // Sixteen digits and the end mark; leading zeros keep the width fixed.
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string encounterFileHash(const char* path) {
  std::unique_ptr<qvl::Stream_c> stream(openEncounterSource(path, true));
  if (!stream) return std::string();
  stream->Seek(0, qvl::Stream_c::kSeekStart);
  const std::int64_t size = stream->GetSize();
  // Read takes a 32-bit count, so larger sizes are refused before the cast.
  if (size < 0 || size > 0x7FFFFFFF) return std::string();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A short read fails, so no partial file is hashed.
  if (size > 0 && stream->Read(bytes.data(), static_cast<std::int32_t>(size)) != size) {
    return std::string();
  }
  return formatEncounterHash(encounterBytesHash(bytes.data(), bytes.size()));
}
