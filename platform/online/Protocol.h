// The wire protocol between the online service (tools/vorsk-online) and its
// loopback client: frames of a uint32 payload length (little-endian, at most
// 64 KiB), a uint16 message type and the payload. Readers check every count
// and text against the bytes that remain; a frame that breaks the rules ends
// the connection. Login never sends the secret: the client answers the
// server's random nonce with HMAC-SHA256(secret, nonce || "vorsk-online
// login").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace online {

constexpr std::uint16_t kProtocolVersion = 1;
constexpr std::size_t kFrameHeaderSize = 6;
constexpr std::size_t kFrameLimit = 64 * 1024;
constexpr std::size_t kLoginNonceSize = 32;
constexpr std::size_t kSecretSize = 32;
constexpr std::size_t kMacSize = 32;

enum class Message : std::uint16_t {
  // server: version, nonce
  Hello = 1,
  // client: version, user id, mac
  Login = 2,
  // server: user id, app id
  Welcome = 3,
  // server: tries left
  LoginRefused = 4,
  // client: nothing; server: count, then per friend id, state, game, name
  FriendsRequest = 10,
  FriendsList = 11,
  // client: id; server: id, state, game, name, change flags (also pushed)
  PersonaRequest = 12,
  Persona = 13,
  // client: call, data; server: call, ok, ticket text
  TicketRequest = 20,
  Ticket = 21,
  // client: nothing; server: count, then per achievement name, achieved
  StatsRequest = 30,
  Stats = 31,
  // client: name, achieved
  SetAchievement = 32,
  // client: nothing; server: nothing
  StoreStats = 33,
  StatsStored = 34,
  // client: call, name; server: call, leaderboard (0: none such)
  FindLeaderboard = 40,
  LeaderboardFound = 41,
  // client: call, leaderboard, keep best, score, detail count, details;
  // server: call, leaderboard, ok, score, changed, rank, previous rank
  UploadScore = 42,
  ScoreUploaded = 43,
  // client: call, leaderboard, request, start, end; server: call,
  // leaderboard, total, count, then per entry user, rank, score, detail
  // count, details
  DownloadScores = 44,
  Scores = 45,
  // client: call, result count (-1: any), filter count, then per filter key,
  // numeric, text, value, comparison; server: call, count, then per lobby
  // its state without member data
  LobbyList = 50,
  LobbyListed = 51,
  // client: call, type, member limit; server: call, ok, lobby
  LobbyCreate = 52,
  LobbyCreated = 53,
  // client: call, lobby; server: call, lobby, enter response
  LobbyJoin = 54,
  LobbyEntered = 55,
  // client: lobby
  LobbyLeave = 56,
  // client: lobby, key, value
  LobbySetData = 57,
  LobbySetMemberData = 58,
  // client: lobby
  LobbyDataRequest = 59,
  // client: lobby, body
  LobbyChat = 60,
  // server: the lobby's state, then why: nothing (0), a data update (1,
  // whose: the member or the lobby) or a member change (2, who, change)
  LobbyState = 61,
  // server: lobby, sender, chat id, body
  LobbyChatMessage = 62,
  // client: the UDP port of its peer links
  PeerRegister = 70,
  // client: peer; server: peer, status, address, port, link key
  PeerQuery = 71,
  PeerAnswer = 72,
};

// At most this many entries answer one download.
constexpr std::size_t kDownloadLimit = 1000;

// Appends typed values to a frame; Finish writes its header.
class FrameWriter {
 public:
  explicit FrameWriter(Message type);
  FrameWriter& U8(std::uint8_t value);
  FrameWriter& U16(std::uint16_t value);
  FrameWriter& U32(std::uint32_t value);
  FrameWriter& U64(std::uint64_t value);
  FrameWriter& Bytes(const void* data, std::size_t size);
  // A uint16 length and the bytes, cut at 65535.
  FrameWriter& Text(std::string_view text);
  // The frame's size so far, header included.
  std::size_t Size() const { return m_bytes.size(); }
  // The whole frame; empty when the payload is over the limit.
  std::vector<std::uint8_t> Finish() const;

 private:
  std::vector<std::uint8_t> m_bytes;
};

// Reads a payload; once a read runs past the end every later read fails and
// Ok() is false.
class PayloadReader {
 public:
  PayloadReader(const std::uint8_t* data, std::size_t size) : m_at(data), m_left(size) {}
  bool U8(std::uint8_t& out);
  bool U16(std::uint16_t& out);
  bool U32(std::uint32_t& out);
  bool U64(std::uint64_t& out);
  bool Bytes(void* out, std::size_t size);
  bool Text(std::string& out);
  bool Ok() const { return m_ok; }
  std::size_t Left() const { return m_left; }
  // True when the payload was read exactly to its end.
  bool Done() const { return m_ok && m_left == 0; }

 private:
  const std::uint8_t* Take(std::size_t size);
  const std::uint8_t* m_at;
  std::size_t m_left;
  bool m_ok = true;
};

// Splits a byte stream into frames.
class FrameReader {
 public:
  enum class Result { Frame, NeedMore, Broken };
  void Append(const std::uint8_t* data, std::size_t size);
  // The next whole frame: its type and payload. Broken for a length over the
  // limit (found from the header, before anything is kept for it).
  Result Next(std::uint16_t& type, std::vector<std::uint8_t>& payload);
  std::size_t Buffered() const { return m_buffer.size() - m_start; }

 private:
  std::vector<std::uint8_t> m_buffer;
  std::size_t m_start = 0;
};

struct Secret {
  std::uint8_t bytes[kSecretSize] = {};
};

// HMAC-SHA256(secret, nonce || "vorsk-online login").
void loginMac(const Secret& secret, const std::uint8_t nonce[kLoginNonceSize],
              std::uint8_t mac[kMacSize]);
// HKDF-SHA256 of the master key with the label and the id as its info.
Secret deriveSecret(const std::uint8_t* master, std::size_t masterSize, std::string_view label,
                    std::uint64_t id);
bool macsEqual(const std::uint8_t* a, const std::uint8_t* b);

}  // namespace online
