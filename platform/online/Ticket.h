// App tickets: the text "VT1." base64url(payload) "." base64url(tag) with
// which the online service vouches for a user to the game server. The
// payload holds the version, the app id, the user id, the times it was
// issued and expires, the ticket data the game asked to embed and a random
// nonce; the tag is HMAC-SHA256 of the payload under the ticket key, which
// only the service and the game server hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace online {

constexpr std::size_t kTicketKeySize = 32;
constexpr std::size_t kTicketNonceSize = 16;
// The most ticket data a ticket embeds.
constexpr std::size_t kTicketDataLimit = 256;
// How long a ticket holds, in seconds.
constexpr std::int64_t kTicketLifetime = 3600;

struct TicketKey {
  std::uint8_t bytes[kTicketKeySize] = {};
};

struct TicketPayload {
  std::uint32_t appId = 0;
  std::uint64_t userId = 0;
  std::int64_t issued = 0;
  std::int64_t expires = 0;
  std::string data;
  std::uint8_t nonce[kTicketNonceSize] = {};
};

enum class TicketCheck {
  Valid,
  // Not a ticket text, or a payload that does not parse.
  Malformed,
  // The tag does not match the payload under the key.
  Forged,
  Expired,
  OtherApp,
  OtherData,
};

// A ticket for the user issued at now (seconds since the epoch), expiring one
// lifetime later, with a fresh random nonce; empty when the data is longer
// than kTicketDataLimit or no random bytes could be had.
std::string mintTicket(const TicketKey& key, std::uint32_t appId, std::uint64_t userId,
                       std::int64_t now, std::string_view data);

// Checks the ticket against the key (the tag compared in constant time),
// then the time, the app id and the ticket data; fills payload when valid.
TicketCheck checkTicket(const TicketKey& key, std::string_view ticket, std::uint32_t appId,
                        std::string_view data, std::int64_t now, TicketPayload* payload);

// What a debug log may show of a ticket: its length and the first 8 hex
// digits of its SHA-256.
std::string ticketLogText(std::string_view ticket);

// Fills the buffer from the kernel's random source; false when it cannot.
bool randomBytes(void* buffer, std::size_t size);

}  // namespace online
