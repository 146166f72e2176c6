/*
 * Fills, compares and reads fixed-size user id records, in which the kind byte decides how many
 * bytes of the id area count. Setting a store id writes the kind and eight bytes, and comparison
 * looks only at the bytes its kind uses, so leftovers behind a shorter id don't affect equality.
 */
#include "engine/core/string/NetworkUserId.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace qvl {

bool NetworkUserId_s::operator==(const NetworkUserId_s& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case kNone:
      return true;
    case kId16:
      return std::memcmp(id, other.id, 16) == 0;
    case kStoreId64:
      return std::memcmp(id, other.id, 8) == 0;
    case kId32:
      return std::memcmp(id, other.id, 32) == 0;
    default:
      return false;
  }
}

NetworkUserId_s NetworkUserId_s::FromSteamId(std::uint32_t low, std::uint32_t high) {
  NetworkUserId_s id;
  // The cast comes before the shift, since a 32-bit value can't be shifted by 32: high 1 and low 2
  // give 0x0000000100000002.
  id.SetSteamIdCleared(static_cast<std::uint64_t>(high) << 32 | low);
  return id;
}

void NetworkUserId_s::SetSteamId(std::uint64_t steamId) {
  kind = kStoreId64;
  std::memcpy(id, &steamId, sizeof steamId);
}

void NetworkUserId_s::SetSteamIdCleared(std::uint64_t steamId) {
  std::memset(id, 0, sizeof id);
  SetSteamId(steamId);
}

std::optional<std::uint64_t> NetworkUserId_s::GetSteamId() const {
  if (kind != kStoreId64) return std::nullopt;
  std::uint64_t steamId = 0;
  std::memcpy(&steamId, id, sizeof steamId);
  return steamId;
}

SteamIdText_s formatSteamId(std::uint64_t steamId) {
  SteamIdText_s out;
  std::snprintf(out.text, sizeof out.text, "%016" PRIx64, steamId);
  return out;
}

NetworkUserId_s& clearNetworkUserId(NetworkUserId_s& id) {
  id.kind = NetworkUserId_s::kNone;
  std::memset(id.id, 0, sizeof(id.id));
  return id;
}

}  // namespace qvl
