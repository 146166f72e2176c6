// An online user id as a fixed 40-byte record: the scripts carry it as the
// escaped text of its raw bytes.
#pragma once

#include <cstdint>
#include <optional>

namespace qvl {

struct NetworkUserId_s {
  enum Kind_e : std::uint8_t {
    kNone = 0,
    kId16 = 1,
    kStoreId64 = 3,
    kId32 = 4,
  };

  std::uint8_t kind = kNone;
  std::uint8_t reserved[3] = {};
  // The id at the start, the rest zero.
  std::uint8_t id[36] = {};

  // Whether the record holds an id: kinds 1 to 4.
  bool HoldsId() const { return kind >= kId16 && kind <= kId32; }

  // Kinds must match; ids of kind 1, 3 and 4 compare their 16, 8 and 32
  // bytes; kind 0 ids are all equal; any other kind equals nothing.
  bool operator==(const NetworkUserId_s& other) const;

  // A store id: kind 3, the 64-bit id made of its two halves, the rest zero.
  static NetworkUserId_s FromSteamId(std::uint32_t low, std::uint32_t high);
  // Kind 3 and the 64-bit id; the rest of the id area stays as it was.
  void SetSteamId(std::uint64_t steamId);
  // Kind 3 and the 64-bit id in a zeroed id area.
  void SetSteamIdCleared(std::uint64_t steamId);
  // The 64-bit id of a kind-3 record, none for any other kind.
  std::optional<std::uint64_t> GetSteamId() const;
};
static_assert(sizeof(NetworkUserId_s) == 40, "the scripts carry the record's 40 bytes");

// A 64-bit id as user ids travel in commands and files: 16 lower-case
// hexadecimal digits. Each result is a value of its own.
struct SteamIdText_s {
  char text[17] = {};
  const char* c_str() const { return text; }
};
SteamIdText_s formatSteamId(std::uint64_t steamId);

// Makes the id kind 0 with a zero id area and returns it.
NetworkUserId_s& clearNetworkUserId(NetworkUserId_s& id);

}  // namespace qvl
