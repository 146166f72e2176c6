/*
 * Mints and checks tickets, which are texts made of a prefix, a base64url payload, a dot and a
 * base64url HMAC-SHA256 tag. mintTicket packs the fields and a random nonce into bytes, tags them
 * and encodes both parts. checkTicket goes the other way and verifies the tag before it reads any
 * field. Both sides depend on the same field order and sizes, so the packing in mintTicket,
 * kFixedSize and parsePayload must change together.
 */
#include "platform/online/Ticket.h"

#include <nettle/base64.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace online {

namespace {

constexpr std::string_view kPrefix = "VT1.";
constexpr std::uint8_t kVersion = 1;
// version, app id, user id, issued, expires, data length
constexpr std::size_t kFixedSize = 1 + 4 + 8 + 8 + 8 + 2;

// Appends the low bytes of the value, lowest first, and drops the rest: 0x1234 with a count of 2
// gives 0x34, 0x12.
void putLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Has no bounds check: the caller must make sure that the bytes are there, and that there are at
// most 8.
std::uint64_t getLittle(const std::uint8_t* in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

std::string base64url(const std::uint8_t* data, std::size_t size) {
  // Sized for the longest possible output and cut to the real length below. A 32-byte tag encodes
  // to 44 characters, and to 43 once its padding is removed.
  std::string text(BASE64_ENCODE_LENGTH(size) + BASE64_ENCODE_FINAL_LENGTH, '\0');
  base64_encode_ctx ctx;
  base64url_encode_init(&ctx);
  char* out = text.data();
  std::size_t length = base64_encode_update(&ctx, out, size, data);
  length += base64_encode_final(&ctx, out + length);
  text.resize(length);
  // The text carries no padding: its length tells where the bytes end.
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// Decodes unpadded base64url; false for anything that is not the one
// canonical encoding of its bytes.
bool unbase64url(std::string_view text, std::vector<std::uint8_t>& out) {
  // A single character left over carries only 6 bits, too few for a byte, so no encoding has this
  // length.
  if (text.size() % 4 == 1) return false;
  // Nettle's decoder skips white space, and padding is put back below, so both have to be refused
  // here.
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  std::string padded(text);
  while (padded.size() % 4 != 0) padded.push_back('=');
  out.assign(BASE64_DECODE_LENGTH(padded.size()), 0);
  base64_decode_ctx ctx;
  base64url_decode_init(&ctx);
  std::size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), padded.size(), padded.data()) ||
      !base64_decode_final(&ctx))
    return false;
  out.resize(length);
  // Encoding the bytes again leaves one accepted text for each byte string. QQ and QR both start
  // with the bits of 0x41, but 0x41 encodes to QQ, so QR is refused.
  return base64url(out.data(), out.size()) == text;
}

// The tag covers the raw payload bytes, not their text form or the prefix.
void tagOf(const TicketKey& key, const std::uint8_t* data, std::size_t size,
           std::uint8_t tag[SHA256_DIGEST_SIZE]) {
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, sizeof key.bytes, key.bytes);
  hmac_sha256_update(&ctx, size, data);
  hmac_sha256_digest(&ctx, SHA256_DIGEST_SIZE, tag);
}

// Expects a payload whose tag has already been verified. On failure out may be partly filled, so
// the caller must discard it.
bool parsePayload(const std::vector<std::uint8_t>& in, TicketPayload& out) {
  // This minimum size makes the fixed-offset reads below stay inside the payload, even before the
  // data length is known.
  if (in.size() < kFixedSize + kTicketNonceSize || in[0] != kVersion) return false;
  const std::uint8_t* at = in.data() + 1;
  out.appId = static_cast<std::uint32_t>(getLittle(at, 4));
  out.userId = getLittle(at + 4, 8);
  out.issued = static_cast<std::int64_t>(getLittle(at + 12, 8));
  out.expires = static_cast<std::int64_t>(getLittle(at + 20, 8));
  // Offsets count from behind the version byte: app id at 0, user id at 4, issued at 12, expires
  // at 20 and data length at 28. The data then starts at byte 31 of the payload.
  const std::size_t dataLength = getLittle(at + 28, 2);
  // The size must match exactly, so trailing bytes are refused as well as missing ones. With 5
  // bytes of data the payload is 36 bytes plus the nonce.
  if (dataLength > kTicketDataLimit || in.size() != kFixedSize + dataLength + kTicketNonceSize)
    return false;
  const std::uint8_t* data = in.data() + kFixedSize;
  out.data.assign(reinterpret_cast<const char*>(data), dataLength);
  std::copy(data + dataLength, data + dataLength + kTicketNonceSize, out.nonce);
  return true;
}

}  // namespace

bool randomBytes(void* buffer, std::size_t size) {
  auto* at = static_cast<std::uint8_t*>(buffer);
  // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
  // continues from where it stopped. On false the buffer may be partly filled and must not be
  // used.
  while (size > 0) {
    const ssize_t got = getrandom(at, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Returns an empty string when the data is over the limit or no random bytes can be had. The nonce
// makes two tickets differ even when minted for the same user, data and time.
std::string mintTicket(const TicketKey& key, std::uint32_t appId, std::uint64_t userId,
                       std::int64_t now, std::string_view data) {
  if (data.size() > kTicketDataLimit) return {};
  std::uint8_t nonce[kTicketNonceSize];
  if (!randomBytes(nonce, sizeof nonce)) return {};
  std::vector<std::uint8_t> payload;
  payload.push_back(kVersion);
  putLittle(payload, appId, 4);
  putLittle(payload, userId, 8);
  putLittle(payload, static_cast<std::uint64_t>(now), 8);
  putLittle(payload, static_cast<std::uint64_t>(now + kTicketLifetime), 8);
  putLittle(payload, data.size(), 2);
  payload.insert(payload.end(), data.begin(), data.end());
  payload.insert(payload.end(), nonce, nonce + sizeof nonce);
  std::uint8_t tag[SHA256_DIGEST_SIZE];
  tagOf(key, payload.data(), payload.size(), tag);
  std::string text(kPrefix);
  text += base64url(payload.data(), payload.size());
  // A dot is not in the base64url alphabet, so the first one after the prefix marks the end of the
  // payload.
  text += '.';
  text += base64url(tag, sizeof tag);
  return text;
}

// Returns the first reason that applies, in the order of the checks: form, tag, time, app, data.
// The payload is optional and is written only for a valid ticket.
TicketCheck checkTicket(const TicketKey& key, std::string_view ticket, std::uint32_t appId,
                        std::string_view data, std::int64_t now, TicketPayload* payload) {
  // substr shortens the range for a ticket shorter than the prefix, so such a ticket simply
  // compares unequal.
  if (ticket.substr(0, kPrefix.size()) != kPrefix) return TicketCheck::Malformed;
  ticket.remove_prefix(kPrefix.size());
  const std::size_t dot = ticket.find('.');
  if (dot == std::string_view::npos) return TicketCheck::Malformed;
  std::vector<std::uint8_t> body;
  std::vector<std::uint8_t> tag;
  // A second dot fails here, as it is not a base64url character. The tag's size must be settled
  // before the comparison below, which reads a full digest from it.
  if (!unbase64url(ticket.substr(0, dot), body) || !unbase64url(ticket.substr(dot + 1), tag) ||
      tag.size() != SHA256_DIGEST_SIZE)
    return TicketCheck::Malformed;
  std::uint8_t expected[SHA256_DIGEST_SIZE];
  tagOf(key, body.data(), body.size(), expected);
  // Compared in constant time, and before parsing, so that only fields vouched for by the key are
  // looked at.
  if (!memeql_sec(expected, tag.data(), sizeof expected)) return TicketCheck::Forged;
  TicketPayload parsed;
  if (!parsePayload(body, parsed)) return TicketCheck::Malformed;
  // The start is included and the end is not: a ticket issued at 1000 is refused at 999, accepted
  // at 1000 and refused again once now equals expires. A clock behind the minter's therefore also
  // gives Expired.
  if (now < parsed.issued || now >= parsed.expires) return TicketCheck::Expired;
  if (parsed.appId != appId) return TicketCheck::OtherApp;
  if (parsed.data != data) return TicketCheck::OtherData;
  if (payload) *payload = std::move(parsed);
  return TicketCheck::Valid;
}

// Gives the size and the first four digest bytes, enough to match log lines about one ticket
// without writing the ticket itself to the log.
std::string ticketLogText(std::string_view ticket) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, ticket.size(), reinterpret_cast<const std::uint8_t*>(ticket.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  char text[64];
  std::snprintf(text, sizeof text, "%zu bytes, sha256 %02x%02x%02x%02x", ticket.size(), digest[0],
                digest[1], digest[2], digest[3]);
  return text;
}

}  // namespace online
